#pragma once
// A message sink that also takes the rows the parser classifies. Such a row
// raises the counter of its kind first, then goes through the row
// post-processing (temporary copies mapped back, the first-error jump, error
// marks) and then to the filtered list; unlike AddMessageRow it does not bring
// the message page forward.

#include "core/messagesink.h"

namespace vorn {

class ICompilerMessages : public IMessageSink
{
public:
    virtual void AddClassifiedRow(const MessageRow &row) = 0;
};

// Adds a classified row to any sink: through AddClassifiedRow when the sink
// takes it, otherwise counted (for a MessageList) and added as it is.
void AddClassifiedRow(IMessageSink &sink, const MessageRow &row);

} // namespace vorn
