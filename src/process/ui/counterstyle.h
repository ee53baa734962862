#pragma once
// The colours of the error and warning counters: errors white on red and
// warnings black on yellow while not 0, the normal colours at 0.

class QWidget;

namespace vorn {

enum class CounterKind { Errors, Warnings };
void ApplyCounterStyle(QWidget *widget, CounterKind kind, int count);

} // namespace vorn
