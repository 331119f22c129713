// "ComboBoxEx32": a combo box whose items carry images of an image list.
// The control holds a drop-down combo box child that it draws itself (the
// image, then the text); the child's notifications reach the control's
// parent under the control's id. The standard combo messages (CB_*) are
// passed on to the child; CBEM_DELETEITEM is CB_DELETESTRING.
#pragma once
#include <cstdint>

#include "Platform/win/image_list.h"
#include "Platform/win/win_defs.h"

namespace win {

inline constexpr char WC_COMBOBOXEX[] = "ComboBoxEx32";

enum : UINT { CBEM_INSERTITEMA = 0x0401, CBEM_SETIMAGELIST = 0x0402, CBEM_GETIMAGELIST = 0x0403,
              CBEM_GETITEMA = 0x0404, CBEM_SETITEMA = 0x0405, CBEM_DELETEITEM = 0x0144,
              CBEM_GETCOMBOCONTROL = 0x0406, CBEM_GETEDITCONTROL = 0x0407 };
enum : UINT { CBEIF_TEXT = 0x1, CBEIF_IMAGE = 0x2, CBEIF_SELECTEDIMAGE = 0x4, CBEIF_OVERLAY = 0x8,
              CBEIF_INDENT = 0x10, CBEIF_LPARAM = 0x20 };

struct COMBOBOXEXITEMA {
  UINT mask;
  intptr_t iItem;  // -1: append (CBEM_INSERTITEMA), the selection (CBEM_GETITEMA)
  char* pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int iOverlay;
  int iIndent;
  LPARAM lParam;
};

}  // namespace win
