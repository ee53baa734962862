// Any bytes as a page file: read, generated and read again. A page read and
// generated unchanged is its own text; the second read must succeed
// whenever the first did, and a failed read never gives a text to save.
#include "core/text.h"
#include "webdesign/webpage.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const vorn::DecodedText decoded = vorn::DecodeTextBytes(bytes);
    vorn::TWebPage first;
    first.LineEnds = vorn::DetectLineEnd(decoded.text, vorn::LineEnd::CrLf);
    const vorn::TWebReadResult read = first.Read(decoded.text);
    const std::optional<QString> once = first.Generate();
    if (!read.ok) {
        // A failed read never gives a page to save.
        if (once)
            std::abort();
        return 0;
    }
    if (!once || *once != decoded.text)
        std::abort();
    vorn::TWebPage second;
    second.LineEnds = first.LineEnds;
    if (!second.Read(*once).ok)
        std::abort();
    if (!second.Generate())
        std::abort();

    // Edited (every component moved, the first removed), the page is
    // written anew where it changed and reads back with what is left.
    const std::vector<vorn::TWebObject *> components = first.Components();
    for (vorn::TWebObject *c : components)
        if (const vorn::TWebPropInfo *left = c->FindProperty(QStringLiteral("Left")))
            first.SetProperty(*c, left->name, QStringLiteral("7"));
    if (!components.empty())
        first.RemoveComponent(components.front());
    const std::optional<QString> edited = first.Generate();
    if (!edited)
        std::abort();
    vorn::TWebPage third;
    const vorn::TWebReadResult again = third.Read(*edited);
    if (!again.ok || third.Components().size() + (components.empty() ? 0 : 1) < components.size())
        std::abort();
    return 0;
}
