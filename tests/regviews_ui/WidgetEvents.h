#pragma once
// Keys and clicks sent to widgets as the user makes them.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

inline void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

inline void Key(QWidget* widget, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

// Replaces the field's text by typing `text` into it.
inline void TypeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    Key(edit, Qt::Key_Delete);
    for (const QChar ch : text) Key(edit, ch.toUpper().unicode(), QString(ch));
}
