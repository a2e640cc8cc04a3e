#pragma once

class ListasFiltro;
class QWidget;

// The editors of the lists the user may change, opened from the validation window. Each shows
// the list's file in the text window; on "Ok" the text is saved to the file and the list in
// memory is loaded again from it. True when the list was saved.
bool editarRegrasPersonalizadas(ListasFiltro &listas, QWidget *pai = nullptr);
bool editarNomesRaros(ListasFiltro &listas, QWidget *pai = nullptr);
bool editarFiltroPaises(ListasFiltro &listas, QWidget *pai = nullptr);
