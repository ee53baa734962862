#pragma once
// The Microsoft compiler and linker: "file(line): error C2065: ..." and
// "main.obj : error LNK2019: ...".

#include "process/messagematcher.h"

namespace vorn {

class TMsvcMessageMatcher : public IMessageMatcher
{
public:
    MatchResult Match(const TMessageLine &line, const TMessageParserContext &context,
                      MessageRow &row) const override;
};

} // namespace vorn
