/*
 * Decodes one child output line, using OemToText for Oem and DecodeOutsideText otherwise.
 */
#include "process/processstate.h"

namespace vorn {

QString DecodeChildOutput(const QByteArray &line, ChildOutputEncoding encoding)
{
    return encoding == ChildOutputEncoding::Oem ? OemToText(line) : DecodeOutsideText(line);
}

} // namespace vorn
