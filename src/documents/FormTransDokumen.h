#pragma once

#include "documents/TravelDocumentKind.h"
#include "forms/FormTransaksi.h"
#include "forms/SearchField.h"

#include <QDateTime>
#include <QVariant>
#include <functional>

class QDateEdit;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QTimeEdit;
class QToolButton;
class TKasAcuanWidget;

// What the four entry forms of a travel document share: the kind they
// work on, the date and time of the document (the server's clock, and a
// clock button that takes it again), the employee box with its picker,
// the application picker of the stages after the application, and the
// read-only viewer mode (always on top at the bottom right of the screen).
class TfrmTransDokumen : public TfrmTransaksi
{
    Q_OBJECT
public:
    TfrmTransDokumen(const TTravelDocumentKind &kind, QWidget *parent = nullptr);

    const TTravelDocumentKind &kind() const { return m_kind; }

    QDateEdit *dtpTanggal;
    QTimeEdit *dtpJam;
    QToolButton *btnJam;
    TSearchField karyawan;

    // The read-only viewer: view-only, the work area disabled, always on
    // top, placed at the bottom right of the screen when shown.
    void SetViewer(bool on);
    bool isViewer() const { return m_viewer; }

    // The application picker of the later stages ("No Permohonan").
    TSearchField &applicationField() { return m_application; }

    QDateTime tanggal() const;
    void setTanggal(const QDateTime &value);
    QVariant idKaryawan() const;
    void setKaryawan(const QVariant &id, const QString &nama);

protected:
    // A group box in the work area with a form layout.
    QFormLayout *addGroup(const QString &title, QGroupBox **box = nullptr);
    // The "Tanggal"/"Jam" row with the clock button.
    QWidget *dateTimeRow();
    // The server's clock, and the employee of a new document per kind.
    void clearDateAndEmployee();
    // The application picker of the later stages: a read-only box whose
    // button opens the kind's application pick dialog under the condition;
    // picked() receives the application's id.
    TSearchField makeApplicationField(const QString &condition, const std::function<void(qint64)> &picked);
    void setApplicationPickable(bool on);
    // The head of a numbered document about one application, as the
    // group's first rows: nomorCaption (the proposed number, which the user
    // may change), "Tanggal", "Karyawan", "No Permohonan" (the application
    // picker, see makeApplicationField) and "Peserta" (read-only). The
    // form's own boxes follow in the tab order.
    struct TApplicationHead
    {
        QLineEdit *edtNomor;
        QLineEdit *edtPeserta;
    };
    TApplicationHead addApplicationHead(QFormLayout *group, const QString &nomorCaption, const QString &condition,
                                        const std::function<void(qint64)> &picked);
    void showEvent(QShowEvent *event) override;

private:
    void cariKaryawan();

    const TTravelDocumentKind &m_kind;
    TSearchField m_application;
    bool m_viewer = false;
};

// Closes the read-only viewers of a class (forms of the class that belong
// to another form): an entry form of that class is about to open.
void CloseDocumentViewers(const char *className);

// The common body of the viewer openers: reuses the viewer of the class
// that the owner has open, or (with create) makes one with make(); loads
// the document and shows it modally. Without create and none open it does
// nothing.
void ShowDocumentViewer(const char *className, QWidget *owner, const QVariant &id, bool create,
                        const std::function<TfrmTransDokumen *(QWidget *owner)> &make);
// The common body of the entry openers (rights of menuIndex: insert for a
// new document, edit for a stored one): closes the viewers of the class,
// then shows the form made by make() modally. With a callback the form
// closes after a save; without one it clears for the next document.
int ShowDocumentEntry(const char *className, int menuIndex, const QVariant &id,
                      const std::function<void()> &afterSaved, const std::function<TfrmTransDokumen *()> &make);

// The three thin instances of one entry form, chosen by the kind: what
// the openers of each form family share.
template <class Paspor, class Visa, class Asuransi>
struct TKindForms
{
    static const char *className(const TTravelDocumentKind &kind)
    {
        switch (kind.type) {
        case TDocumentType::Paspor: return Paspor::staticMetaObject.className();
        case TDocumentType::Visa: return Visa::staticMetaObject.className();
        case TDocumentType::Asuransi: break;
        }
        return Asuransi::staticMetaObject.className();
    }
    static TfrmTransDokumen *make(const TTravelDocumentKind &kind, QWidget *owner)
    {
        switch (kind.type) {
        case TDocumentType::Paspor: return new Paspor(owner);
        case TDocumentType::Visa: return new Visa(owner);
        case TDocumentType::Asuransi: break;
        }
        return new Asuransi(owner);
    }
    static int showEntry(const TTravelDocumentKind &kind, int menuIndex, const QVariant &id,
                         const std::function<void()> &afterSaved)
    {
        return ShowDocumentEntry(className(kind), menuIndex, id, afterSaved, [&kind] { return make(kind, nullptr); });
    }
    static void showViewer(const TTravelDocumentKind &kind, QWidget *owner, const QVariant &id, bool create)
    {
        ShowDocumentViewer(className(kind), owner, id, create, [&kind](QWidget *o) { return make(kind, o); });
    }
};
