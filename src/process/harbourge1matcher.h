#pragma once
// Harbour with -ge1, the GCC-like form: "foo.prg:12: error E0030  Syntax error".

#include "process/messagematcher.h"

namespace vorn {

class THarbourGe1Matcher : public IMessageMatcher
{
public:
    MatchResult Match(const TMessageLine &line, const TMessageParserContext &context,
                      MessageRow &row) const override;
};

} // namespace vorn
