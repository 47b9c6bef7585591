// A main window driven as a user drives it: typed text, clicks, and what the
// widgets show. Messages are recorded; today's date is fixed.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "forms/form1.h"
#include "recording_sink.h"

namespace lht::test {

class FixedClock final : public Clock {
public:
    explicit FixedClock(Date d) : date(d) {}
    Date today() const override { return date; }
    Date date;
};

struct Ui {
    RecordingSink sink;
    FixedClock clock{Date{2024, 3, 5}};
    Form1 form{sink, clock};

    Ui() { form.show(); }

    template <class W>
    W* get(const char* name) {
        W* w = form.findChild<W*>(QString::fromLatin1(name));
        if (!w) qFatal("no widget %s", name);
        return w;
    }
    QLineEdit* edit(const char* name) { return get<QLineEdit>(name); }
    QComboBox* combo(const char* name) { return get<QComboBox>(name); }

    // Shows the page that holds a widget, as a click on its tab would.
    void showPageOf(QWidget* w);

    // Types text into a widget one character at a time; any script, not
    // only Latin-1 (QTest::keyClicks maps characters to Latin-1 keys).
    static void keys(QWidget* w, const QString& text) {
        for (const QChar ch : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }

    // Replaces a box's text by typing, as a user would.
    void type(QLineEdit* box, const QString& text) {
        showPageOf(box);
        box->selectAll();
        if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Delete);
        else keys(box, text);
    }
    void type(const char* box, const QString& text) { type(edit(box), text); }
    // Replaces the text of a list's text field by typing.
    void pick(const char* list, const QString& text) {
        QComboBox* c = combo(list);
        showPageOf(c);
        c->lineEdit()->selectAll();
        if (text.isEmpty()) QTest::keyClick(c->lineEdit(), Qt::Key_Delete);
        else keys(c->lineEdit(), text);
    }
    void click(const char* button) {
        QPushButton* b = get<QPushButton>(button);
        showPageOf(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QString text(const char* box) { return edit(box)->text(); }

    // A whole press: input, units, click; returns the output box's text.
    QString convert(const char* input, const char* from, const char* to, const char* button,
                    const char* output, const QString& value, const QString& fromUnit,
                    const QString& toUnit) {
        type(input, value);
        pick(from, fromUnit);
        pick(to, toUnit);
        click(button);
        return text(output);
    }
};

inline void Ui::showPageOf(QWidget* w) {
    static const char* const pages[] = {"FrmA", "Frmb", "frmc", "Frmd", "FrmE"};
    static const char* const tabs[] = {"lbltime", "lblshu", "Lbldanwei", "lblwuli", "lblqita"};
    for (int i = 0; i < 5; ++i) {
        QWidget* page = get<QWidget>(pages[i]);
        if (page->isAncestorOf(w)) {
            if (!page->isVisible()) QTest::mouseClick(get<QWidget>(tabs[i]), Qt::LeftButton);
            return;
        }
    }
}

}  // namespace lht::test
