#include "forms/list_field.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <algorithm>
#include <private/qlineedit_p.h>
#include <private/qwidgetlinecontrol_p.h>

#include "forms/text_box.h"

namespace lht {
namespace {

// QLineEdit's own margins around its line, in pixels.
constexpr int kVerticalMargin = 1;
constexpr int kHorizontalMargin = 2;

// As many UTF-16 units on either side of the cursor as the text boxes lay
// out (a run of zero-width characters longer than that hides what lies
// beyond it from the view).
constexpr int kUnitsPerPixel = TextBox::kUnitsPerPixel;

// Whether any character of a right-to-left script, or a control that opens
// a right-to-left run, is in the text.
bool hasRightToLeft(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI: return true;
        default: break;
        }
    }
    return false;
}

}  // namespace

ListField::ListField(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString& text) { rightToLeft_ = text.size() > kDrawnWhole && hasRightToLeft(text); });
}

void ListField::paintEvent(QPaintEvent* event) {
    const QWidgetLineControl* control = QLineEditPrivate::get(this)->control;
    // QLineEdit draws what this box does not: input masks and the text being
    // composed by an input method, which it lays out with the text. On
    // Windows the part drawn by itself stands a pixel below where QLineEdit
    // draws full-width text, so there QLineEdit draws every text.
    if (!kDrawsInPart || text().size() <= kDrawnWhole || rightToLeft_ || !control->preeditAreaText().isEmpty() ||
        !control->inputMask().isEmpty()) {
        QLineEdit::paintEvent(event);
        return;
    }
    paintVisiblePart();
}

// QLineEdit's paint, but for the text: the box, the line's place and its
// scrolling as QLineEdit has them (the scroll kept where QLineEdit's mouse
// and cursor handling read it), then only the characters in view laid out
// and drawn where the whole line has them.
void ListField::paintVisiblePart() {
    QLineEditPrivate* d = QLineEditPrivate::get(this);
    QWidgetLineControl* control = d->control;
    QPainter p(this);
    const QPalette pal = palette();

    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    p.setClipRect(r);

    const QFontMetrics fm = fontMetrics();
    // A text without right-to-left characters runs left to right (the line
    // edit would find it so by reading the whole text at every paint).
    const Qt::Alignment va = QStyle::visualAlignment(Qt::LeftToRight, QFlag(d->alignment));
    switch (va & Qt::AlignVertical_Mask) {
    case Qt::AlignBottom: d->vscroll = r.y() + r.height() - fm.height() - kVerticalMargin; break;
    case Qt::AlignTop: d->vscroll = r.y() + kVerticalMargin; break;
    default: d->vscroll = r.y() + (r.height() - fm.height() + 1) / 2; break;
    }
    const QRect lineRect(r.x() + kHorizontalMargin, d->vscroll, r.width() - 2 * kHorizontalMargin, fm.height());

    // The scroll follows the cursor as QLineEdit's does.
    const qreal cursorX = control->cursorToX();
    const int cix = qRound(cursorX);
    const int widthUsed = qRound(control->naturalTextWidth()) + 1;
    int& hscroll = d->hscroll;
    if (widthUsed <= lineRect.width()) {
        switch (va & ~(Qt::AlignAbsolute | Qt::AlignVertical_Mask)) {
        case Qt::AlignRight: hscroll = widthUsed - lineRect.width() + 1; break;
        case Qt::AlignHCenter: hscroll = (widthUsed - lineRect.width()) / 2; break;
        default: hscroll = 0; break;
        }
    } else if (cix - hscroll >= lineRect.width()) {
        hscroll = cix - lineRect.width() + 1;
    } else if (cix - hscroll < 0 && hscroll < widthUsed) {
        hscroll = cix;
    } else if (widthUsed - hscroll < lineRect.width()) {
        hscroll = widthUsed - lineRect.width() + 1;
    } else {
        hscroll = std::max(0, hscroll);
    }
    const QPoint topLeft = lineRect.topLeft() - QPoint(hscroll, control->ascent() - fm.ascent());

    // The cursor lies in view: the characters around it, enough to fill the
    // view on either side, are laid out by themselves and drawn with the
    // cursor where the whole line has it, on the whole line's baseline.
    const QTextLayout* whole = control->textLayout();
    const int cursor = control->cursor();
    const int reach = r.width() * kUnitsPerPixel;
    int from = std::max(0, cursor - reach);
    int to = std::min(static_cast<int>(whole->text().size()), cursor + reach);
    while (from > 0 && !whole->isValidCursorPosition(from)) --from;
    while (to < whole->text().size() && !whole->isValidCursorPosition(to)) ++to;
    QTextLayout part(whole->text().mid(from, to - from), whole->font());
    part.setTextOption(whole->textOption());
    part.beginLayout();
    const QTextLine partLine = part.createLine();
    part.endLayout();
    const QPointF origin(topLeft.x() + cursorX - partLine.cursorToX(cursor - from),
                         topLeft.y() + whole->lineAt(0).ascent() - partLine.ascent());

    QList<QTextLayout::FormatRange> selections;
    if (control->hasSelectedText()) {
        const int start = std::max(control->selectionStart(), from);
        const int end = std::min(control->selectionEnd(), to);
        if (start < end) {
            QTextLayout::FormatRange o;
            o.start = start - from;
            o.length = end - start;
            o.format.setBackground(pal.brush(QPalette::Highlight));
            o.format.setForeground(pal.brush(QPalette::HighlightedText));
            selections << o;
        }
    }
    p.setPen(pal.text().color());
    part.draw(&p, origin, selections, r);

    if (d->cursorVisible && !control->isReadOnly() && control->cursorBlinkStatus())
        part.drawCursor(&p, origin, cursor - from, style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel));
}

}  // namespace lht
