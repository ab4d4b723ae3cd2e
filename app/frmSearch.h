#pragma once
// The help-archive tool: lists the files of a folder that match a pattern
// into the list file, packs the listed files into the archive and unpacks
// the archive into the "html" folder beside the executable. Its captions
// are fixed.
#include <functional>

#include "platform/controls.h"
#include "platform/forms.h"

namespace zel {

struct ListeLue;
class Progress;

class frmSearch : public Form {
 public:
  frmSearch();
  ~frmSearch() override;
  void Form_Load() override;

  ControlArray<Label> Label1;  // (0) "Start Directory", (1) "File Pattern"
  TextBox txtStartDir, txtFilePattern;
  CommandButton cmdSearch, cmdCompaction;
  Label Label2;  // count of entries
  CommandButton cmdDecompaction;
  RichTextBox txtResult;

  // Lists the matching files of `dossier` (ending with "/"), shows their
  // count, writes the list file when there is at least one, and returns the
  // listing.
  QString RechercheFichiers(const QString& dossier, const QString& motif);

 private:
  void recherche();
  void compaction();
  void decompaction();
  // The first part of both commands: the list read and shown; false when
  // it could not be read (said in a message).
  bool litListe(ListeLue& liste);
  // Runs a packing step under the centred progress window, then shows the
  // reason it stopped, if any.
  void avecProgres(const ListeLue& liste, const std::function<QString(Progress&)>& travail);
  Label labels_[2];
};

}  // namespace zel
