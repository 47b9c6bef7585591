#include "forms/form1.h"

namespace lht {
Form1::Form1(MessageSink& sink, const Clock& clock, QWidget* parent)
    : QWidget(parent), sink_(sink), clock_(clock) {}
Form1::~Form1() = default;
}  // namespace lht
