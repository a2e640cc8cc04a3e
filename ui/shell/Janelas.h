#pragma once

class QWidget;

// Small things every window of the program does the same way.

// Puts a window in the middle of the screen it is on, shrunk when needed so that all of it,
// frame included, stays inside the screen's free area.
void centralizarNaTela(QWidget *janela);

// A widget that is hidden for a while (a grid filled unseen, a bar not needed) keeps its place,
// so the rest of the window does not move or change size meanwhile.
void manterLugarQuandoOculto(QWidget *w);

// Flat buttons draw no frame, so the style shows no keyboard focus on them; this gives the
// window's flat buttons a frame that appears when they have the focus.
void mostrarFocoDosBotoesPlanos(QWidget *janela);
