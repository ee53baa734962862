#pragma once
// Harbour, xHarbour and Clipper in their classic formats:
// "foo.prg(12) Error E0030  Syntax error", "Warning W0001 ...", "Fatal C3048 ...".

#include "process/messagematcher.h"

namespace vorn {

class THarbourMessageMatcher : public IMessageMatcher
{
public:
    MatchResult Match(const TMessageLine &line, const TMessageParserContext &context,
                      MessageRow &row) const override;
};

} // namespace vorn
