#pragma once
// hbmk2, the Harbour make tool: "hbmk2: Error: ..." lines.

#include "process/messagematcher.h"

namespace vorn {

class THbmk2MessageMatcher : public IMessageMatcher
{
public:
    MatchResult Match(const TMessageLine &line, const TMessageParserContext &context,
                      MessageRow &row) const override;
};

} // namespace vorn
