#pragma once

#include <QObject>
#include <QPointer>

class QDateTimeEdit;
class QLineEdit;
class QWidget;

// Guards the input of every window of the program against the slips of
// daily use, in one place (installed on the application by the first
// form, so that every screen has it):
//  - date, number and list boxes take the mouse wheel only while they
//    have the keyboard focus; otherwise the wheel scrolls the panel under
//    the pointer, and the box keeps its value;
//  - a date typed into a date box is read whole ("05/08/1968", "05081968")
//    when the user types over the whole date: it becomes that date, or is
//    refused with a message and the box keeps its date (never half of it);
//  - a time typed into a time box is read the same way ("08:00", "0800",
//    "8.30"): typed over the whole time (after Tab or Ctrl+A) it becomes
//    that time, never the old hour with new minutes;
//  - date boxes show "dd/MM/yyyy" (lists show "dd MMMM yyyy");
//  - a field that takes the focus inside a scrolled panel is scrolled into
//    view;
//  - Enter in a multi-line box of a form moves on, Ctrl+Enter adds a line.
class TInputGuard : public QObject
{
    Q_OBJECT
public:
    // Installs the guard once; later calls do nothing.
    static void install();

    // Whether the wheel may change the box (it has the focus).
    static bool takesWheel(const QWidget *editor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;

    bool wheel(QWidget *widget, QEvent *event);
    void polish(QWidget *widget);
    bool dateKey(QDateTimeEdit *edit, QEvent *event);
    bool typingKey(QEvent *event);
    void startTyping(QDateTimeEdit *edit, const QString &first);
    // Applies the typed text; false (after the message) when it is no date
    // (or no time, in a time box).
    bool commitTyping();
    void endTyping();

    QPointer<QDateTimeEdit> m_dateEdit;
    QPointer<QLineEdit> m_typing;
    bool m_typingTime = false;   // the box shows a time of day, no date
    bool m_committing = false;
};
