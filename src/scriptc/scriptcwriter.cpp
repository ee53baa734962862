/*
 * Turns what the code generator holds into C text in the layout the script machine loads. The text
 * has declarations of the written functions and of called names defined elsewhere, the symbol
 * table with its flags, the startup hooks, and one function per written body holding its p-code as
 * a byte list. It reads only Symbols() and WrittenFunctions(), so the generator's Finish must
 * already have run for the symbol order and operands to be final.
 */
#include "scriptc/scriptcwriter.h"
#include "script/pcode.h"

#include <QFileInfo>

namespace vorn::scriptc {

QByteArray TScriptCWriter::Write(const QString &sourceFile, qsizetype *bodiesStart) const
{
    // Only identifier characters reach names and comments, so nothing in
    // them can end a comment or start a line the loader would misread.
    QByteArray base = QFileInfo(sourceFile).completeBaseName().toUpper().toLatin1();
    // For example, "my-build.prg" becomes "MY-BUILD" and then "MY_BUILD", giving
    // hb_vm_SymbolInit_MY_BUILD. Characters toLatin1 cannot represent come out as '?' and are
    // replaced here too.
    for (char &c : base)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            c = '_';
    QByteArray shownName = QFileInfo(sourceFile).fileName().toUtf8();
    for (char &c : shownName)
        if (uint8_t(c) < 32 || c == '*' || c == '"')
            c = '_';
    const QByteArray init = "hb_vm_SymbolInit_" + base;

    QByteArray t;
    t += "/*\n * Build script compiled by Vorn Studio\n * Generated C source from \"" + shownName + "\"\n */\n\n";
    t += "#include \"hbvmpub.h\"\n#include \"hbinit.h\"\n\n\n";
    const std::vector<const TScriptCodeGenerator::TFunction *> written = m_gen.WrittenFunctions();
    for (const TScriptCodeGenerator::TFunction *f : written)
        t += "HB_FUNC( " + f->Code.Name + " );\n";
    const std::vector<TScriptCodeGenerator::TSymbol> &symbols = m_gen.Symbols();
    // Only names called but not defined in this script need an extern declaration; defined ones
    // were declared above.
    for (const TScriptCodeGenerator::TSymbol &s : symbols)
        if (s.Called && !s.Defined)
            t += "HB_FUNC_EXTERN( " + s.Name + " );\n";
    t += "\n\nHB_INIT_SYMBOLS_BEGIN( " + init + " )\n";
    bool first = true;
    for (size_t k = 0; k < symbols.size(); ++k) {
        const TScriptCodeGenerator::TSymbol &s = symbols[k];
        QByteArray flags = "HB_FS_PUBLIC";
        // Only the first defined symbol in the final order gets HB_FS_FIRST; every later defined
        // symbol gets just HB_FS_LOCAL.
        if (s.Defined && first) {
            flags += " | HB_FS_FIRST";
            first = false;
        }
        if (s.Defined)
            flags += " | HB_FS_LOCAL";
        if (s.Memvar)
            flags += " | HB_FS_MEMVAR";
        // Symbols that are neither defined nor called, such as plain variable names, get a NULL
        // function.
        const QByteArray value = (s.Defined || s.Called) ? "{HB_FUNCNAME( " + s.Name + " )}" : QByteArray("{NULL}");
        t += "{ \"" + s.Name + "\", {" + flags + "}, " + value + ", NULL }";
        // The last entry gets no trailing comma.
        t += k + 1 < symbols.size() ? ",\n" : "\n";
    }
    t += "HB_INIT_SYMBOLS_END( " + init + " )\n";
    // The offset is taken right after HB_INIT_SYMBOLS_END, before the startup block and the
    // bodies.
    if (bodiesStart)
        *bodiesStart = t.size();
    t += "\n";
    t += "#if defined( HB_PRAGMA_STARTUP )\n   #pragma startup " + init + "\n";
    t += "#elif defined( HB_DATASEG_STARTUP )\n   #define HB_DATASEG_BODY    HB_DATASEG_FUNC( " + init + " )\n";
    t += "   #include \"hbiniseg.h\"\n#endif\n\n";

    for (const TScriptCodeGenerator::TFunction *f : written) {
        t += "HB_FUNC( " + f->Code.Name + " )\n{\n   static const HB_BYTE pcode[] =\n   {\n";
        const auto &code = f->Code.Instructions();
        for (size_t k = 0; k < code.size(); ++k) {
            const TInstruction &i = code[k];
            QByteArray line = "\t" + pcode::OpcodeName(i.Op);
            // Every byte gets a following comma except the final byte of the last instruction. The
            // comment goes after that comma so the initialiser list stays valid.
            const bool last = k + 1 == code.size();
            for (qsizetype b = 0; b < i.Operands.size(); ++b)
                line += ", " + QByteArray::number(uint8_t(i.Operands.at(b)));
            if (!last)
                line += ",";
            if (!i.Comment.isEmpty())
                line += "\t/* " + i.Comment + " */";
            t += line + "\n";
        }
        t += "   };\n\n   hb_vmExecute( pcode, symbols );\n}\n\n";
    }
    return t;
}

} // namespace vorn::scriptc
