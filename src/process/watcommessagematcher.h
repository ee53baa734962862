#pragma once
// The Open Watcom compilers and linker, as their guides write the lines:
// "file.c(557): Error! E1058: Cannot use typedef 'x' as a variable",
// "file.c(12): Warning! W202: Symbol 'y' has been defined, but not referenced",
// "Error! E2028: foo_ is an undefined reference" (wlink, no place);
// "Note!" lines are context.

#include "process/messagematcher.h"

namespace vorn {

class TWatcomMessageMatcher : public IMessageMatcher
{
public:
    MatchResult Match(const TMessageLine &line, const TMessageParserContext &context,
                      MessageRow &row) const override;
};

} // namespace vorn
