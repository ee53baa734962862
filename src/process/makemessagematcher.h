#pragma once
// make's own errors: "Makefile:2: *** missing separator.  Stop." and
// "make: *** No rule to make target 'x.o', needed by 'all'.  Stop.". Its
// report that a command failed ("make: *** [all] Error 1") is a summary of
// an error already shown, and only goes to the log.

#include "process/messagematcher.h"

namespace vorn {

class TMakeMessageMatcher : public IMessageMatcher
{
public:
    MatchResult Match(const TMessageLine &line, const TMessageParserContext &context,
                      MessageRow &row) const override;
};

} // namespace vorn
