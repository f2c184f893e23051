#pragma once

#include "documents/FormDataDokumen.h"

#include <utility>
#include <vector>

class QFrame;
class QToolButton;

// The processing list of a kind ("Data Pengurusan Paspor"): the
// applications handed in during the period, whether their document came
// back and was taken, with the result of the current row in a fold-out
// panel; processings and results are entered, corrected, cleared and
// printed from here.
class TfrmDataUrus : public TfrmDataDokumen
{
    Q_OBJECT
public:
    TfrmDataUrus(const TTravelDocumentKind &kind, QWidget *parent = nullptr);

    QFrame *pnlHasil;
    QToolButton *btnHasil;
    QWidget *pnlHasilFields;

    QAction *InsertHasil = nullptr;
    QAction *LihatHasil = nullptr;
    QAction *EditHasil = nullptr;
    QAction *DeleteHasil = nullptr;
    QAction *CetakHasil = nullptr;

protected:
    void _InsertExecute() override;
    void _EditExecute() override;
    void _DeleteExecute() override;
    void _OnDelete() override;
    void _LihatExecute() override;
    void _CetakExecute() override;
    void _OnGetTotal() override;
    void _OnPrepareReport() override;
    void updateActions() override;

private:
    void buildDetailPanel();
    void showResult();
    void refreshList();
    bool currentJadi() const;
    bool currentDiambil() const;
    void lihatHasil();
    void editHasil();
    void deleteHasil();
    void cetakHasil();
    // Prints the list with a template (processing or result).
    void printList(const QString &templateName, const QString &alias);

    // The result panel's boxes and the columns they show.
    std::vector<std::pair<QWidget *, QString>> m_resultFields;
    bool m_printingResult = false;

};

class TfrmDataUrusPaspor : public TfrmDataUrus
{
    Q_OBJECT
public:
    explicit TfrmDataUrusPaspor(QWidget *parent = nullptr);
};

class TfrmDataUrusVisa : public TfrmDataUrus
{
    Q_OBJECT
public:
    explicit TfrmDataUrusVisa(QWidget *parent = nullptr);
};

class TfrmDataUrusAsuransi : public TfrmDataUrus
{
    Q_OBJECT
public:
    explicit TfrmDataUrusAsuransi(QWidget *parent = nullptr);
};

// Opens (or brings forward) the kind's processing list; the view right of
// the kind's processing menu.
void ShowDataUrus(const TTravelDocumentKind &kind);
void ShowDataUrusPaspor();
void ShowDataUrusVisa();
void ShowDataUrusAsuransi();
