/*
 * Keeps one process-wide list of pilgrim detail pages, each a caption with a factory. Registering
 * a caption already listed replaces its factory in place, so the order follows first registration.
 */
#include "pilgrims/PesertaTabWidget.h"

namespace {

std::vector<TPesertaTabEntry> &pesertaTabRegistry()
{
    static std::vector<TPesertaTabEntry> tabs;
    return tabs;
}

} // namespace

void RegisterPesertaTab(const QString &caption, std::function<TPesertaTab *(QWidget *parent)> make)
{
    for (TPesertaTabEntry &entry : pesertaTabRegistry())
        if (entry.caption == caption) {
            entry.make = std::move(make);
            return;
        }
    pesertaTabRegistry().push_back({caption, std::move(make)});
}

const std::vector<TPesertaTabEntry> &PesertaTabs()
{
    return pesertaTabRegistry();
}
