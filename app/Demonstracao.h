#pragma once

#include <QString>

class TfrmMain;

// TARVIMEL_DEMO (used by scripts/screenshot.sh to show the program without anyone at the
// desktop): once the launcher has started, brings the program to the named scene and prints
// "tarvimel: demonstração pronta" on standard output. Messages go to standard error meanwhile.
//
//   lancador                       the launcher, as it opens
//   lista, grandes, configuracoes  the workspace on that page, with "dados/lista-exemplo.txt" of
//                                  the program folder validated (MX test off, so no DNS query
//                                  leaves the machine), queued on the bulk page too, and the
//                                  validation window showing its counters
//   validos, invalidos             the same run's result page, the validation window closed
//   colaboracao                    the consent window over the workspace
//   massa                          the validation window as the board of a bulk run that is
//                                  going (a big list made of the sample, read slowly)
//   atualizacao                    the launcher with its update panel and the update window
//                                  half-way through downloading the installer
//   exportacao                     the data view over the workspace, showing the sample list
//   contas                         the accounts window over the workspace, with two accounts
//   contas-avancadas               the same window on its settings page, everything unfolded
//   retornos                       the messages window: the negative base filled from the saved
//                                  messages of "dados/retornos", after a check run
//   ferramentas                    the list editor over the sample list, on the tool page
//                                  that identifies the contacts' names
//
// False for a scene it does not know.
bool demonstrar(TfrmMain &launcher, const QString &cena);
