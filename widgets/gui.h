// The widget kit: every class of the kit, for the application to include.
#pragma once

#include "platform/graphics.h"
// While the kit is being assembled a module may not exist yet.
#if __has_include("widgets/general.h")
#include "widgets/general.h"
#endif
#if __has_include("widgets/mouse.h")
#include "widgets/mouse.h"
#endif
#if __has_include("widgets/screen.h")
#include "widgets/screen.h"
#endif
#if __has_include("widgets/point.h")
#include "widgets/point.h"
#endif
#if __has_include("widgets/panel.h")
#include "widgets/panel.h"
#endif
#if __has_include("widgets/bevel.h")
#include "widgets/bevel.h"
#endif
#if __has_include("widgets/button.h")
#include "widgets/button.h"
#endif
#if __has_include("widgets/gtext.h")
#include "widgets/gtext.h"
#endif
#if __has_include("widgets/gprint.h")
#include "widgets/gprint.h"
#endif
#if __has_include("widgets/pcx.h")
#include "widgets/pcx.h"
#endif
#if __has_include("widgets/option.h")
#include "widgets/option.h"
#endif
#if __has_include("widgets/pulldown.h")
#include "widgets/pulldown.h"
#endif
#if __has_include("widgets/menubar.h")
#include "widgets/menubar.h"
#endif
#if __has_include("widgets/listbox.h")
#include "widgets/listbox.h"
#endif
#if __has_include("widgets/gstring.h")
#include "widgets/gstring.h"
#endif
#if __has_include("widgets/checkbox.h")
#include "widgets/checkbox.h"
#endif
#if __has_include("widgets/msgbox.h")
#include "widgets/msgbox.h"
#endif
