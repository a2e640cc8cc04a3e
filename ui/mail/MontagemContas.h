#pragma once

class QAbstractItemModel;
class TfrmContas;

// The widgets of the accounts window: creates them with their object names, lays out the
// header and the three pages, sets up the grid over the account list and creates the timers.
// The window connects them.
class MontagemContas {
public:
    static void montar(TfrmContas &f, QAbstractItemModel *modelo);
};
