#pragma once

#include "forms/FormBase.h"
#include "forms/FormRoutines.h"

#include <QVariant>
#include <functional>

class QPushButton;
class TKxConnection;

// The modal entry form of one document (a registration, a payment, an
// application): a work area and the buttons "Simpan" and "Batal".
//
// Descendants fill the hooks: clearing for a new document, loading a
// stored one, validating what only the screen knows, and saving: the
// descendant gathers its input struct and calls its service's save
// (SaveX(connection, input)), which checks the rules and the user's right
// and runs the one transaction. The base keeps the button, the hourglass,
// the message and the input: a refused or failed save leaves the form as
// it was, with the focus on the field the service named.
class TfrmTransaksi : public TfrmBase
{
    Q_OBJECT
public:
    explicit TfrmTransaksi(QWidget *parent = nullptr);

    QWidget *pnlTrans;
    QWidget *pnlButton;
    QPushButton *btnSimpan;
    QPushButton *btnBatal;
    QPushButton *btnRiwayat;
    QAction *_DoSave;

    // Key of the stored document being shown; null for a new one.
    QVariant documentKey() const { return m_key; }
    void setDocumentKey(const QVariant &key);
    // "Riwayat" beside the buttons: the audit trail of the stored document
    // shown, by its table (the key is documentKey()). Shown for a stored
    // document once the table is set.
    void SetAuditTable(const QString &table);
    bool isNewDocument() const { return m_key.isNull(); }
    // Something was typed or chosen in the work area since the document was
    // started, loaded or saved (moving the focus or the mouse is not input).
    bool entryStarted() const { return m_entryStarted; }
    void setEntryStarted(bool started) { m_entryStarted = started; }
    bool viewOnly() const { return m_viewOnly; }
    void SetViewOnly(bool on);
    // After a save: close (true) or start a new document (false, default).
    void setCloseAfterSave(bool close) { m_closeAfterSave = close; }

    // Tells the caller that a document was saved (usually a refresh).
    std::function<void()> _OnAfterSaved;

    // Starts a new document or loads the stored one (by the key).
    void start();
    // What "Simpan" does; true when the document was saved.
    bool save();
    // What "Batal" does: closes a form with nothing typed into it (or just
    // saved); otherwise asks "Anda yakin ingin membatalkan transaksi?" and
    // then clears a new document or closes a stored one.
    void cancel();

protected:
    // Hooks of the entry cycle.
    virtual void _OnClearForm();
    virtual void _OnLoad();
    virtual void _OnValidasiInput();
    // Gathers the input and calls the service's save on the connection
    // (the main one, outside any transaction: the service opens it).
    virtual void _OnSave(TKxConnection &connection) = 0;
    // After the commit: printing and the like. A failure here never
    // undoes the save.
    virtual void _OnPrint();
    // The close button, Esc and the window's own close button close the
    // form; with unsaved input after the same question.
    void closeButtonClicked() override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Whether the window may close: nothing unsaved, or the user agreed.
    bool mayDropInput();
    void updateRiwayat();
    // Keys and clicks that change a field of the work area.
    void watchInput(QObject *watched, QEvent *event);

    QVariant m_key;
    QString m_auditTable;
    bool m_entryStarted = false;
    bool m_viewOnly = false;
    bool m_closeAfterSave = false;
};

// The common opener of a transaction form: the insert right for a new
// document, the edit right for a stored one; then the form is created,
// given the key and the caller's after-save handler, started, shown
// modally and freed.
int ShowTransaksiForm(TfrmTransaksi *form, int menuIndex, const QVariant &key,
                      const std::function<void()> &afterSaved = {});
