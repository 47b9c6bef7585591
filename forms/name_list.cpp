#include "forms/name_list.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPainter>
#include <QSet>
#include <QStyleOption>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <utility>

#include "forms/accessibility.h"
#include "forms/text_box.h"
#include "forms/utf8_text.h"

namespace lht {

NameList::NameList(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        if (fitted_) describeName(name);
    });
}

void NameList::showPopup() {
    // The drop-down's frame is made on the first showing; Escape, a click
    // outside and a pick all close it, not all through hidePopup.
    QComboBox::showPopup();
    if (QWidget* popup = view()->window(); popup != window() && !popupWatched_) {
        popup->installEventFilter(this);
        popupWatched_ = true;
    }
}

bool NameList::eventFilter(QObject* watched, QEvent* event) {
    // A pick by click or Enter hides the drop-down first and only then takes
    // the drop-down's current item as the choice: the item is forgotten once
    // that has happened, not while the drop-down hides.
    if (event->type() == QEvent::Hide && watched == view()->window())
        QMetaObject::invokeMethod(this, &NameList::forgetPopupItem, Qt::QueuedConnection);
    return QComboBox::eventFilter(watched, event);
}

void NameList::forgetPopupItem() {
    const QModelIndex current = view()->currentIndex();
    if (!current.isValid() || view()->isVisible()) return;
    view()->selectionModel()->clearCurrentIndex();
    // Screen readers keep the states an item last reported (AT-SPI caches
    // them), so the item that was current says that its focus has gone.
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view());
    QAccessibleTableInterface* table = list != nullptr ? list->tableInterface() : nullptr;
    if (QAccessibleInterface* item = table != nullptr ? table->cellAt(current.row(), current.column()) : nullptr) {
        QAccessible::State focus;
        focus.focused = true;
        QAccessibleStateChangeEvent change(item, focus);
        QAccessible::updateAccessibility(&change);
    }
}

void NameList::fitTogether(const QList<NameList*>& lists) {
    for (NameList* list : lists) list->panelLists_ = lists;
}

void NameList::showEvent(QShowEvent* event) {
    if (!fitted_) {
        // The panel's lists: this one and the others not fitted yet. They
        // are the panel's children, deleted with this one.
        QList<NameList*> lists{this};
        for (NameList* other : std::as_const(panelLists_))
            if (other != this && !other->fitted_) lists << other;
        fitPanel(lists);
    }
    QComboBox::showEvent(event);
}

QRect NameList::editField() const {
    QStyleOptionComboBox opt;
    opt.initFrom(this);
    opt.editable = true;
    return style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
}

// The width the text field gives a name without scrolling it: the edit
// field less the line edit's margins (two pixels a side) and the cursor's
// pixel after the last character.
int NameList::room() const { return editField().width() - 5; }

namespace {

// The middle of the ink of `characters` drawn in `font` on a device of
// `dpr`, in device pixels below the baseline (negative: above it), the
// baseline lying on a device pixel's edge. It is measured on the pixels as
// drawn: glyphs are hinted at the device's size, so that at scale 2 a
// 12-pixel character is not drawn twice as tall as at scale 1, and the
// fonts' metrics do not say where a CJK character's ink lies.
qreal inkMiddle(const QFont& font, const QString& characters, qreal dpr) {
    const QFontMetrics fm(font);
    const int baseline = qCeil(2 * fm.height() * dpr);
    // Black on white, as text is blended on an opaque box.
    QImage image(qCeil(fm.horizontalAdvance(characters) * dpr) + 2, 2 * baseline, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPointF(0, baseline / dpr), characters);
    }
    // A pixel darker than a sixth of black is ink: the faint edges of
    // antialiased strokes are not.
    const auto inked = [&image](int y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        return std::any_of(row, row + image.width(), [](QRgb c) { return qGray(c) < 213; });
    };
    int top = 0;
    while (top < image.height() && !inked(top)) ++top;
    if (top == image.height()) return (fm.descent() - fm.ascent()) * dpr / 2;  // no ink: the line's middle
    int bottom = image.height() - 1;
    while (!inked(bottom)) --bottom;
    return (top + bottom + 1) / 2.0 - baseline;
}

// Each character of `texts` once, in the order first met: where the ink of
// all of them reaches is where the ink of the texts does.
QString charactersOf(const QStringList& texts) {
    QString all;
    QSet<char32_t> seen;
    for (const QString& t : texts)
        for (const char32_t c : t.toUcs4())
            if (!seen.contains(c)) {
                seen.insert(c);
                all += QString::fromUcs4(&c, 1);
            }
    return all;
}

}  // namespace

// A line edit aligned to the top puts its line one pixel below the top of
// its contents, and the baseline its font's ascent below that (give or take
// the fraction of a pixel by which the line's ascent, that of a taller CJK
// fallback font, is rounded). The text margin above moves the line so that
// the middle of the names' ink (from the top of the highest to the bottom
// of the lowest), as drawn on the screen's pixels, falls on the middle of
// the field, which is the middle of the box, to the nearest whole pixel.
void NameList::centreNames(qreal namesInk) {
    constexpr int kLineEditMargin = 1;  // QLineEdit's own, above its line
    QLineEdit* edit = lineEdit();
    const QRect field(QPoint(), editField().size());
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.rect = field;
    opt.lineWidth = 0;  // the list's text field has no frame of its own
    const int contentsTop = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit).top();
    QTextLayout layout(QStringLiteral("国"), font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const qreal ascent = line.ascent();
    const qreal baselineBelowLine = QFontMetrics(font()).ascent() + ascent - qRound(ascent);
    const qreal baseline = field.height() / 2.0 - namesInk / devicePixelRatioF();
    const int top = qRound(baseline - baselineBelowLine - kLineEditMargin - contentsTop);
    edit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    edit->setTextMargins(0, top, 0, 0);
}

// A name of the list that is wider than the field even at the panel's
// size is drawn narrower (its glyphs condensed, their height kept), just
// enough to show it whole; typed text keeps its width and scrolls. Either
// is named whole in the tooltip and for screen readers.
void NameList::describeName(const QString& name) {
    // A text of more units than a text box lays out for the field's width is
    // wider than the field: it is not measured, which would lay out a whole
    // paste.
    const bool tooLong = name.size() > qsizetype{TextBox::kUnitsPerPixel} * room();
    const int width = tooLong ? 0 : QFontMetrics(font()).horizontalAdvance(name);
    const bool wide = tooLong || width > room();
    QFont f = font();
    if (wide && !tooLong && findText(name) >= 0) {
        // Fallback fonts condense in steps of their own: measure each try.
        for (int stretch = room() * 100 / width; stretch >= 50; --stretch) {
            f.setStretch(stretch);
            if (QFontMetrics(f).horizontalAdvance(name) <= room()) break;
        }
    }
    if (QLineEdit* edit = lineEdit(); edit && edit->font() != f) edit->setFont(f);
    // The tooltip and the description name a typed text by its start: a
    // tooltip of a whole paste would be laid out and drawn at every hover.
    QString whole;
    if (wide) whole = name.size() <= kSpokenLength ? name : wholeCharactersHead(name, kSpokenLength) + u'…';
    setToolTip(whole);
    setAccessibleDescription(whole);
    if (QLineEdit* edit = lineEdit()) edit->setAccessibleDescription(whole);
}

// The largest size from the lists' own down to 10 pixels at which every
// name fits every list, or 10 pixels; each list's drop-down as wide as its
// widest name.
void NameList::fitPanel(const QList<NameList*>& lists) {
    const auto widest = [](const NameList* list, const QFont& f) {
        const QFontMetrics fm(f);
        int w = 0;
        for (int i = 0; i < list->count(); ++i) w = std::max(w, fm.horizontalAdvance(list->itemText(i)));
        return w;
    };
    const auto fits = [&](const QFont& f) {
        return std::all_of(lists.begin(), lists.end(),
                           [&](const NameList* list) { return widest(list, f) <= list->room(); });
    };
    QFont f = lists.constFirst()->font();
    for (int size = f.pixelSize() - 1; size >= 10 && !fits(f); --size) f.setPixelSize(size);
    QStringList names;
    for (const NameList* list : lists)
        for (int i = 0; i < list->count(); ++i) names << list->itemText(i);
    const qreal namesInk = inkMiddle(f, charactersOf(names), lists.constFirst()->devicePixelRatioF());
    for (NameList* list : lists) {
        list->fitted_ = true;
        if (f != list->font()) list->setFont(f);
        list->view()->setMinimumWidth(widest(list, f) + 24);
        list->centreNames(namesInk);
        list->describeName(list->currentText());
    }
}

}  // namespace lht
