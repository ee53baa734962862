// Any bytes from an editor on `vorn dap`'s standard input, fed in pieces:
// the frames are read or skipped; nothing may crash or hang, a message read
// frames back into itself, and the reader keeps no more than its limits.
#include "protocol/framing.h"

#include <cstdint>
#include <cstdlib>

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    TFrameReader reader;
    const qsizetype piece = size > 0 ? 1 + data[0] % 64 : 1;
    for (qsizetype at = 0; at < input.size(); at += piece) {
        reader.Append(input.mid(at, piece));
        while (auto frame = reader.Next()) {
            if (!frame->error.isEmpty())
                continue;
            // What was read frames again into the same message.
            TFrameReader again;
            again.Append(TFrameReader::Framed(frame->message));
            const auto back = again.Next();
            if (!back || back->message != frame->message || again.Pending() != 0)
                std::abort();
        }
        if (reader.Pending() > TFrameReader::kMaxHeader + TFrameReader::kMaxBody + piece + 64)
            std::abort();
    }
    return 0;
}
