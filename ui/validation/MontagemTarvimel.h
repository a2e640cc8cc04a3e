#pragma once

class QGridLayout;
class TfrmTarvimel;

// Builds the widgets of the validation window into its members, in the order that gives the
// window its tab order, and lays them out: the run's row, the filter rows (switch, counter,
// icons), the totals. The help buttons work on their own and the links report their clicks to
// the window's event filter; the window connects the rest.
class MontagemTarvimel {
public:
    static void montar(TfrmTarvimel &f);

private:
    static QGridLayout *filtros(TfrmTarvimel &f);
    static QGridLayout *totais(TfrmTarvimel &f);
};
