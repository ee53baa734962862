/*
 * Supplies the comparison's Portuguese texts for the shared find/replace dialog and for the
 * per-match replacement question; these values only set what the dialogs show, not how they
 * behave.
 */
#include "diff/ui/findreplace.h"

#include <QObject>

namespace vorn {

TFindDialogLook ComparisonFindLook()
{
    TFindDialogLook look;
    look.find = {QString(), QObject::tr("Procurar texto"), QObject::tr("&OK")};
    look.replace = {QString(), QObject::tr("Substituir texto"), QObject::tr("Substituir &um")};
    look.textLabel = QObject::tr("&Texto a procurar:");
    look.replacementLabel = QObject::tr("&Substituir por:");
    look.optionsTitle = QObject::tr("Opções");
    // Exactly three options are offered: case sensitivity, whole words only, and asking before
    // each replacement.
    look.options = {{TFindOption::CaseSensitive, QObject::tr("&Diferenciar maiúsculas")},
                    {TFindOption::WholeWords, QObject::tr("Somente palavras &inteiras")},
                    {TFindOption::Prompt, QObject::tr("Perguntar &antes de substituir")}};
    look.directionTitle = QObject::tr("Direção");
    look.forwardsText = QObject::tr("Para &frente");
    look.backwardsText = QObject::tr("Para t&rás");
    look.replaceAllText = QObject::tr("Su&bstituir todos");
    return look;
}

TConfirmReplaceLook ComparisonConfirmLook()
{
    TConfirmReplaceLook look;
    look.caption = QObject::tr("Substituir...");
    look.size = QSize(313, 126);
    look.occurrenceLabel = QObject::tr("Substituir:");
    look.replacementLabel = QObject::tr("por:");
    // The labels for the four answers, each tied to the TReplaceAnswer that its button stands for.
    look.answers = {{TReplaceAnswer::Replace, QObject::tr("&OK")},
                    {TReplaceAnswer::Skip, QObject::tr("&Pular")},
                    {TReplaceAnswer::ReplaceAll, QObject::tr("&Todos")},
                    {TReplaceAnswer::Cancel, QObject::tr("&Cancelar")}};
    return look;
}

} // namespace vorn
