// Any bytes as a project file: read, written back to text, read again.
// Questions (the older format's conversion) are answered No.
#include "core/text.h"
#include "core/userprompt.h"
#include "project/project.h"

#include <cstdint>

namespace {
class NoPrompt : public vorn::IUserPrompt
{
public:
    vorn::PromptResult Message(const QString &, const QString &, vorn::PromptIcon, vorn::PromptButtons,
                               vorn::PromptResult) override
    {
        return vorn::PromptResult::No;
    }
    std::optional<QString> InputText(const QString &, const QString &, const QString &) override { return {}; }
    std::optional<QString> AskFileName(const vorn::FileNameRequest &) override { return {}; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static NoPrompt prompt;
    vorn::SetUserPrompt(&prompt);
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const vorn::DecodedText decoded = vorn::DecodeTextBytes(bytes);
    vorn::TProject project;
    if (project.LoadFromText(decoded.text, QStringLiteral("/fuzz/p.Vorn"), decoded.encoding)) {
        const QString written = project.ToFileText();
        vorn::TProject again;
        again.LoadFromText(written, QStringLiteral("/fuzz/p.Vorn"));
    }
    return 0;
}
