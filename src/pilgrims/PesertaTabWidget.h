#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <vector>

// Pages other subsystems add to the detail of the pilgrim register (the
// savings' balances): the register knows only that a page shows something
// of the pilgrim of the current row. Registered once at start-up by the
// subsystem's screens; every register window made after that carries them.
class TPesertaTab : public QWidget
{
    Q_OBJECT
public:
    explicit TPesertaTab(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }
    // The pilgrim of the current row (null: none, or a new one).
    virtual void showPeserta(const QVariant &idPeserta, const QString &nama) = 0;
};

struct TPesertaTabEntry
{
    QString caption;
    std::function<TPesertaTab *(QWidget *parent)> make;
};

void RegisterPesertaTab(const QString &caption, std::function<TPesertaTab *(QWidget *parent)> make);
const std::vector<TPesertaTabEntry> &PesertaTabs();
