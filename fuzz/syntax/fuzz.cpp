// Any bytes as a Harbour source: preprocessed (with its tokens kept),
// parsed and summarised, and read again by the C scanner. Each must end
// within its bounds; every node's tokens and every use's declaration must
// lie inside what was made, and the tree stays within a few nodes a token.
#include "codemodel/filemodel.h"
#include "codemodel/syntax.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char *what)
{
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    vorn::TPPOptions options;
    options.KeepTokens = true;
    options.MaxCycles = 512;
    options.MaxLineTokens = 1 << 14;
    options.MaxIncludeDepth = 4;
    options.ReadFile = [](const QString &, QByteArray &) { return false; };
    vorn::TPreprocessor pp(options);
    vorn::TPPResult result = pp.ProcessText(QStringLiteral("/f/main.prg"), bytes);
    const std::vector<vorn::TPPDiagnostic> diagnostics = result.Diagnostics;
    const vorn::TSyntaxTree tree = vorn::ParseSyntax(std::move(result));
    const int tokens = int(tree.Tokens.size());
    if (tree.Nodes.empty() || tree.Nodes.size() > size_t(3 * tokens + tree.Regions.size() + 16))
        Fail("node count");
    for (const vorn::TSyntaxNode &n : tree.Nodes) {
        if (tokens == 0)
            break; // the file's node alone, over no tokens
        if (n.FirstToken >= tokens || n.LastToken >= tokens || n.NameToken >= tokens)
            Fail("node tokens");
        if (n.Parent >= int(tree.Nodes.size()) || n.NextSibling >= int(tree.Nodes.size()))
            Fail("node links");
    }
    (void)tree.Dump();
    vorn::TNameTable names;
    const vorn::TFileModel model = vorn::BuildFileModel(QStringLiteral("/f/main.prg"), tree, diagnostics, names, bytes);
    for (const vorn::TUse &u : model.Uses) {
        if (u.Decl >= int(model.Decls.size()) || u.Routine >= int(model.Decls.size()))
            Fail("use declaration");
        if (u.Place.File >= model.Files.size())
            Fail("use file");
    }
    for (const vorn::TDeclaration &d : model.Decls)
        if (d.Container >= int(model.Decls.size()))
            Fail("container");
    const vorn::TFileModel c = vorn::BuildCFileModel(QStringLiteral("/f/x.c"), bytes, names);
    for (const vorn::TDeclaration &d : c.Decls)
        if (d.NameRange.Begin.Line < 1)
            Fail("C declaration line");
    return 0;
}
