#pragma once
// The attribute-only markup reader behind project files, compiler definitions
// and symbol files. It walks the text once and hands every quoted attribute
// value, with its element, attribute name and line, to the caller's handler.
// There is no document tree, no text content and no entity decoding.
//
// Names reach the handlers lower-cased (closing-tag names excepted). An
// `option` child continues the attribute list of its enclosing element: its
// attributes arrive under the enclosing element's name.
//
// Errors (of the reader or thrown by a handler as VornError) stop the scan:
// the text is shown in an error box captioned "Vorn Studio" through the
// caller's prompt and the call returns false.

#include <QString>
#include <functional>

namespace vorn {

class IUserPrompt;

using ElementHandler = std::function<void(int line, const QString &element, bool closing)>;
using AttributeHandler =
    std::function<void(int line, const QString &element, const QString &attribute, const QString &value)>;

// True when at least one value was delivered and no error stopped the scan.
// `error` receives the error text when one stopped it; with `fileName` the
// text names the file too. A NUL character and a value whose closing quote
// never comes (a cut file) are errors with their line.
bool ReadStructuredText(IUserPrompt &prompt, const QString &text, const ElementHandler &onElement,
                        const AttributeHandler &onAttribute, QString *error = nullptr,
                        const QString &fileName = QString());

// The reader's error texts, by code (0 to 4; anything else is "unknown").
QString StructuredTextErrorText(int code);
// An error text with where it happened: "<file>: [Lin:<line>] <text>".
QString StructuredTextErrorAt(const QString &fileName, int line, const QString &text);

} // namespace vorn
