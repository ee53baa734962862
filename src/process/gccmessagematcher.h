#pragma once
// GCC and Clang: "file:line:col: error: ...", "file:line: warning: ...", driver
// errors such as "collect2: error: ld returned 1 exit status". "note:" lines
// go to the log only.

#include "process/messagematcher.h"

namespace vorn {

class TGccMessageMatcher : public IMessageMatcher
{
public:
    MatchResult Match(const TMessageLine &line, const TMessageParserContext &context,
                      MessageRow &row) const override;
};

} // namespace vorn
