#pragma once
// The classic C tools of the Windows builds: the Borland compiler, linker
// and librarian (BCC32, ILINK32, TLIB), the Pelles C resource compiler and
// the Blinker linker.

#include "process/messagematcher.h"

namespace vorn {

class TClassicToolMatcher : public IMessageMatcher
{
public:
    MatchResult Match(const TMessageLine &line, const TMessageParserContext &context,
                      MessageRow &row) const override;
};

} // namespace vorn
