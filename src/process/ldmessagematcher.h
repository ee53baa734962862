#pragma once
// The GNU linker (and lld): undefined references and multiple definitions
// with the source or object they come from, and its own errors ("cannot
// find -lfoo"). Harbour functions appear as HB_FUN_<name>; the message names
// the function.

#include "process/messagematcher.h"

namespace vorn {

class TLdMessageMatcher : public IMessageMatcher
{
public:
    MatchResult Match(const TMessageLine &line, const TMessageParserContext &context,
                      MessageRow &row) const override;
};

} // namespace vorn
