/*
 * In-place editing for the export table's grid. A click or a typed key opens a borderless text box
 * over the current cell (MSFlexGridEdit) and records that cell on the window. Enter, Escape and
 * the arrow keys in the box (EditKeyCode) give the grid focus before moving the current cell. The
 * grid's focus and leave-cell events then write the box's text back, but only into the recorded
 * cell and only while it is still the current one.
 */
#include "workfiles/frmTableauTriax.h"

#include <QCoreApplication>

#include "objects/image_shapes.h"
#include "workfiles/frmExportTriaxelid.h"

namespace zel {

namespace {

// Null when the grid's top-level window is not a frmTableauTriax; then no edit is stored and no
// cell is recorded.
frmTableauTriax* fenetreTriax(const QWidget& w) { return dynamic_cast<frmTableauTriax*>(w.window()); }

// The editor's text goes into the cell it was opened on while that cell is
// still the current one; the editor is hidden in every case.
void valideEditionTriax(FlexGrid& g, TextBox& edit) {
  frmTableauTriax* f = fenetreTriax(g);
  if (!edit.isHidden() && f && g.Row() == f->ligneEditee && g.Col() == f->colonneEditee)
    g.setTextMatrix(f->ligneEditee, f->colonneEditee, edit.Text());
  edit.hide();
}

// Focus to the grid, which stores the edit, before the current cell moves.
void versGrilleTriax(FlexGrid& g, TextBox& edit) {
  g.setFocus();
  // Delivers the pending focus event, so the grid's GotFocus handler stores the edit before the
  // current cell moves.
  QCoreApplication::processEvents();
  valideEditionTriax(g, edit);  // when the window is not active the focus event has not come
}

}  // namespace

frmTableauTriax::frmTableauTriax() : grdTableau(this), txtEdit(this) {
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setCaption(QStringLiteral("Tableau"));
  Move(0, 0, 8295, 2250);
  grdTableau.Place(0, 0, 8211, 1866);
  txtEdit.setFrame(false);
  txtEdit.setAlignment(Qt::AlignHCenter);
  txtEdit.hide();

  grdTableau.Click = [this] {
    MontreImagette();
    // Code 0 selects the whole cell text, so the next key typed replaces it.
    MSFlexGridEdit(grdTableau, txtEdit, 0);
  };
  grdTableau.KeyPress = [this](int& code) { MSFlexGridEdit(grdTableau, txtEdit, code); };
  grdTableau.GotFocus = [this] { valideEditionTriax(grdTableau, txtEdit); };
  grdTableau.LeaveCell = [this] { valideEditionTriax(grdTableau, txtEdit); };
  txtEdit.KeyDown = [this](int code, int shift) { EditKeyCode(grdTableau, txtEdit, code, shift); };
  txtEdit.KeyPress = [this](int& code) {
    // Enter is swallowed here, since EditKeyCode has already moved the cell on KeyDown.
    if (code == 13) {
      code = 0;
      return;
    }
    // The keypad's decimal key always enters a point.
    if (touchePaveDecimal && code == 44) code = 46;
    // The flag from key code 110 in EditKeyCode lasts for one character only.
    touchePaveDecimal = false;
  };
}

void frmTableauTriax::Form_Load() {
  // Nothing is moved when there is no main form.
  if (Form* m = MainForm()) Move(m->Left() + m->Width() - Width() + 1690, m->Top() + m->Height() + 100);
}

void frmTableauTriax::Form_Resize() {
  grdTableau.setLeft(0);
  grdTableau.setTop(0);
  // A window too small to leave 8 keeps the grid's last size, and the width changes only when the
  // height does.
  if (Height() - 384 >= 8) {
    grdTableau.setHeight(Height() - 384);
    if (Width() - 84 >= 8) grdTableau.setWidth(Width() - 84);
  }
}

void MSFlexGridEdit(FlexGrid& grille, TextBox& edit, int code) {
  const int r = grille.Row(), c = grille.Col();
  if (r < 1 || c < 1 || r >= grille.Rows() || c >= grille.Cols()) return;  // the fixed cells are not edited
  const QString texte = grille.TextMatrix(r, c);
  if (code == 0) {
    edit.setText(texte);
    if (!texte.isEmpty()) edit.setSelection(0, int(texte.size()));
    else edit.setCursorPosition(0);
  } else if (code < 32) {
    edit.setText(texte);
    edit.setCursorPosition(int(texte.size()));
  } else {
    // A typed key is appended to the cell's text; "3" on "12" opens the box with "123".
    edit.setText(texte + QChar(code));
    edit.setCursorPosition(int(edit.text().size()));
  }
  edit.Place(grille.Left() + grille.CellLeft(), grille.Top() + grille.CellTop(), grille.CellWidth(),
             grille.CellHeight());
  edit.show();
  edit.raise();
  if (frmTableauTriax* f = fenetreTriax(grille)) {
    f->ligneEditee = r;
    f->colonneEditee = c;
  }
  edit.setFocus();
}

void EditKeyCode(FlexGrid& grille, TextBox& edit, int code, int shift) {
  frmTableauTriax* f = fenetreTriax(grille);
  if (f) f->touchePaveDecimal = false;
  if (shift == 2) return;  // Ctrl alone: the box's own shortcuts
  switch (code) {
    case 13: {
      versGrilleTriax(grille, edit);
      const int r = grille.Row(), c = grille.Col();
      // Enter moves right and wraps to column 1 of the next row; with 8 columns, (2,7) goes to
      // (3,1), and the last cell stays where it is.
      if (c < grille.Cols() - 1) grille.MoveCurrent(r, c + 1);
      else if (r < grille.Rows() - 1) grille.MoveCurrent(r + 1, 1);
      break;
    }
    case 27:
      // The box is hidden before the grid takes focus, so the GotFocus validation stores nothing.
      edit.hide();
      grille.setFocus();
      break;
    case 38:
      versGrilleTriax(grille, edit);
      // Up and Down stop at row 1 and never enter the fixed row 0.
      if (grille.Row() > 1) grille.MoveCurrent(grille.Row() - 1, grille.Col());
      break;
    case 40:
      versGrilleTriax(grille, edit);
      if (grille.Row() < grille.Rows() - 1) grille.MoveCurrent(grille.Row() + 1, grille.Col());
      break;
    case 110:
      if (f) f->touchePaveDecimal = true;
      break;
    default: break;
  }
}

}  // namespace zel
