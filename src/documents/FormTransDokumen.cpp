/*
 * Supplies the shared parts of the travel-document entry forms and the functions that open them.
 * The constructor installs a vertical layout on pnlTrans, which addGroup appends group boxes to.
 * It also builds the date, time and employee widgets, which derived forms place with dateTimeRow
 * and addApplicationHead. makeApplicationField wires the application picker to a callback given by
 * the derived form. SetViewer turns a form into a read-only, always-on-top viewer placed by
 * showEvent; ShowDocumentViewer reuses or creates such viewers under an owner, and
 * ShowDocumentEntry closes them before opening an entry form.
 */
#include "documents/FormTransDokumen.h"

#include "access/CariKaryawan.h"
#include "documents/FormCariPermohonan.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "units/CurrentUser.h"
#include "units/KxDB.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

// m_kind keeps a reference to kind, so the kind object has to outlive the form.
TfrmTransDokumen::TfrmTransDokumen(const TTravelDocumentKind &kind, QWidget *parent)
    : TfrmTransaksi(parent)
    , m_kind(kind)
{
    // This QVBoxLayout is the one addGroup and the derived forms cast pnlTrans->layout() back to,
    // so it must stay the work area's layout.
    auto *layout = new QVBoxLayout(pnlTrans);
    layout->setContentsMargins(4, 4, 4, 4);
    dtpTanggal = new QDateEdit(pnlTrans);
    dtpTanggal->setObjectName(QStringLiteral("dtpTanggal"));
    dtpTanggal->setDisplayFormat(QStringLiteral("dd MMMM yyyy"));
    dtpTanggal->setCalendarPopup(true);
    // Indonesian month names, whatever the system's language.
    dtpTanggal->setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    dtpJam = new QTimeEdit(pnlTrans);
    dtpJam->setObjectName(QStringLiteral("dtpJam"));
    dtpJam->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    btnJam = new QToolButton(pnlTrans);
    btnJam->setObjectName(QStringLiteral("btnJam"));
    btnJam->setIcon(Glyph(glToday));
    btnJam->setToolTip(QStringLiteral("Jam server"));
    // The clock button takes only the time part of the server's clock; the date box is left alone.
    connect(btnJam, &QToolButton::clicked, this, [this] { dtpJam->setTime(KxDB->ServerTime().time()); });
    karyawan = MakeSearchField(pnlTrans, QStringLiteral("edtKaryawan"), QStringLiteral("btnCariKaryawan"));
    SetFieldWidget(karyawan.edit, QStringLiteral("idkaryawan"));
    connect(karyawan.button, &QToolButton::clicked, this, [this] { RunGuarded(this, [this] { cariKaryawan(); }); });
}

QFormLayout *TfrmTransDokumen::addGroup(const QString &title, QGroupBox **box)
{
    auto *group = new QGroupBox(title, pnlTrans);
    auto *form = new QFormLayout(group);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Groups stack in the order addGroup is called, which is their order on screen.
    static_cast<QVBoxLayout *>(pnlTrans->layout())->addWidget(group);
    // box is optional; callers that need the group box itself pass a pointer to receive it.
    if (box)
        *box = group;
    return form;
}

QWidget *TfrmTransDokumen::dateTimeRow()
{
    auto *row = new QWidget(pnlTrans);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Stretch factor 1 gives the spare width to the date, while the label, time box and clock
    // button keep their size; adding the shared widgets here reparents them into this row, so one
    // row per form.
    layout->addWidget(dtpTanggal, 1);
    layout->addWidget(new QLabel(QStringLiteral("Jam"), row));
    layout->addWidget(dtpJam);
    layout->addWidget(btnJam);
    return row;
}

QDateTime TfrmTransDokumen::tanggal() const
{
    // Date and time come from separate boxes; the seconds come from the time box, whose format
    // shows them.
    return QDateTime(dtpTanggal->date(), dtpJam->time());
}

void TfrmTransDokumen::setTanggal(const QDateTime &value)
{
    dtpTanggal->setDate(value.date());
    dtpJam->setTime(value.time());
}

QVariant TfrmTransDokumen::idKaryawan() const
{
    return GetEditKey(karyawan.edit);
}

void TfrmTransDokumen::setKaryawan(const QVariant &id, const QString &nama)
{
    SetEditKey(karyawan.edit, id, nama);
}

void TfrmTransDokumen::clearDateAndEmployee()
{
    // A new document takes the server's clock, not the workstation's, for both date and time.
    setTanggal(KxDB->ServerTime());
    // The kind decides whether a new document starts with the logged-in user's employee or with an
    // empty box.
    if (m_kind.defaultEmployee)
        setKaryawan(CurrentUser.employeeId, CurrentUser.employeeName);
    else
        ClearEditKey(karyawan.edit);
}

void TfrmTransDokumen::cariKaryawan()
{
    TDataKaryawan picked;
    // A cancelled dialog leaves the employee unchanged.
    if (CariKaryawan(QString(), picked))
        setKaryawan(picked.id, picked.nama);
}

TSearchField TfrmTransDokumen::makeApplicationField(const QString &condition, const std::function<void(qint64)> &picked)
{
    // Stored in m_application so applicationField() and setApplicationPickable reach the same
    // widgets; a second call would replace the stored handles.
    m_application = MakeSearchField(pnlTrans, QStringLiteral("edtNoPermohonan"), QStringLiteral("btnCariPermohonan"));
    SetFieldWidget(m_application.edit, m_kind.keyColumn);
    // condition and picked are copied into the lambda because the button outlives this call.
    connect(m_application.button, &QToolButton::clicked, this, [this, condition, picked] {
        RunGuarded(this, [&] {
            TCariPermohonan chosen;
            if (CariPermohonan(m_kind, condition, QString(), chosen))
                picked(chosen.id.toLongLong());
        });
    });
    return m_application;
}

TfrmTransDokumen::TApplicationHead TfrmTransDokumen::addApplicationHead(QFormLayout *group, const QString &nomorCaption,
                                                                        const QString &condition,
                                                                        const std::function<void(qint64)> &picked)
{
    auto *edtNomor = new QLineEdit(pnlTrans);
    edtNomor->setObjectName(QStringLiteral("edtNomor"));
    edtNomor->setMaxLength(25);
    SetFieldWidget(edtNomor, QStringLiteral("nomor"));
    makeApplicationField(condition, picked);
    QLineEdit *edtPeserta = MakeReadOnlyEdit(pnlTrans, QStringLiteral("edtPeserta"));
    // Row order here fixes the head's layout; the returned handles are how a derived form reaches
    // its number and participant boxes.
    group->addRow(nomorCaption, edtNomor);
    group->addRow(QStringLiteral("Tanggal"), dateTimeRow());
    group->addRow(QStringLiteral("Karyawan"), karyawan.row);
    group->addRow(QStringLiteral("No Permohonan"), m_application.row);
    group->addRow(QStringLiteral("Peserta"), edtPeserta);
    return {edtNomor, edtPeserta};
}

void TfrmTransDokumen::setApplicationPickable(bool on)
{
    // Forms that never built the picker have a null button, so the call then does nothing.
    if (m_application.button)
        m_application.button->setEnabled(on);
}

void TfrmTransDokumen::SetViewer(bool on)
{
    // m_viewer is set first, so isViewer() answers for this form in ShowDocumentViewer and
    // CloseDocumentViewers.
    m_viewer = on;
    SetViewOnly(on);
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Turning the mode off only undoes view-only and the on-top flag; boxes made read-only or
    // disabled earlier stay that way.
    if (!on)
        return;
    // Readable but not editable: texts read-only, choices and buttons off.
    for (QLineEdit *edit : pnlTrans->findChildren<QLineEdit *>())
        edit->setReadOnly(true);
    for (QPlainTextEdit *memo : pnlTrans->findChildren<QPlainTextEdit *>())
        memo->setReadOnly(true);
    for (QAbstractSpinBox *box : pnlTrans->findChildren<QAbstractSpinBox *>())
        box->setReadOnly(true);
    for (QComboBox *combo : pnlTrans->findChildren<QComboBox *>())
        combo->setEnabled(false);
    // This covers the pickers' and the clock's buttons, so nothing in the work area can start a
    // lookup.
    for (QAbstractButton *button : pnlTrans->findChildren<QAbstractButton *>())
        button->setEnabled(false);
}

void TfrmTransDokumen::showEvent(QShowEvent *event)
{
    TfrmTransaksi::showEvent(event);
    if (!m_viewer)
        return;
    // At the bottom right, above the taskbar.
    const QRect screenArea = screen() ? screen()->geometry() : QRect(0, 0, 1366, 768);
    // QRect's right and bottom are inclusive, hence the +1: on 1366x768 with a 400x300 frame the
    // form lands at x 1365+1-400 = 966 and y 767+1-300-60 = 408.
    move(screenArea.right() + 1 - frameGeometry().width(), screenArea.bottom() + 1 - frameGeometry().height() - 60);
}

void CloseDocumentViewers(const char *className)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *form = qobject_cast<TfrmTransDokumen *>(widget);
        // Only forms with a parent widget match, which viewers made with an owner have and entry
        // forms made by make() without one lack; the class must match by exact name, so subclasses
        // are not closed.
        if (form && form->parentWidget() && form->isViewer()
            && qstrcmp(form->metaObject()->className(), className) == 0)
            form->close();
    }
}

void ShowDocumentViewer(const char *className, QWidget *owner, const QVariant &id, bool create,
                        const std::function<TfrmTransDokumen *(QWidget *)> &make)
{
    if (owner) {
        // Only a visible viewer of the same class that is a direct child of the owner is reused;
        // it is reloaded with the new key and raised instead of opening a second one.
        for (TfrmTransDokumen *open : owner->findChildren<TfrmTransDokumen *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (open->isViewer() && qstrcmp(open->metaObject()->className(), className) == 0 && open->isVisible()) {
                open->setDocumentKey(id);
                RunGuarded(open, [open] {
                    open->start();
                    // Viewer mode is applied after start(), so it holds over whatever view-only
                    // state the load itself chose.
                    open->SetViewer(true);
                });
                open->raise();
                return;
            }
        }
    }
    // Without create, nothing opens when the owner has no such viewer.
    if (!create)
        return;
    TfrmTransDokumen *viewer = make(owner);
    viewer->setDocumentKey(id);
    if (!RunGuarded(viewer, [viewer] {
            viewer->start();
            viewer->SetViewer(true);
        })) {
        delete viewer;
        return;
    }
    // The viewer runs modally and is deleted afterwards, so no pointer to it may be kept.
    ExecModal(viewer);
    delete viewer;
}

int ShowDocumentEntry(const char *className, int menuIndex, const QVariant &id, const std::function<void()> &afterSaved,
                      const std::function<TfrmTransDokumen *()> &make)
{
    // Viewers of the class are closed first, so a viewer and an entry form of that class are not
    // open together.
    CloseDocumentViewers(className);
    TfrmTransDokumen *form = make();
    // Only a callback makes the form close after a save.
    form->setCloseAfterSave(bool(afterSaved));
    // Null, zero and negative ids all mean a new document: 0 or -1 give a null key, while 42 gives
    // a key of 42.
    const QVariant key = id.isNull() || id.toLongLong() <= 0 ? QVariant() : QVariant(id.toLongLong());
    return ShowTransaksiForm(form, menuIndex, key, afterSaved);
}
