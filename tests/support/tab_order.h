#pragma once

// Tab's way through a form, as a test states it: the controls' ids in the order Tab reaches them.

#include <gtest/gtest.h>

#include <QWidget>

#include <cstddef>
#include <vector>

#include "widgets/field_dialog.h"

namespace vermatik {

// From the first id on, each Tab (the next control in the focus chain that takes the focus)
// reaches the next id; a control that takes no focus (a label, a frame) is passed over.
inline void ExpectTabOrder(const FieldDialog& dialog, const std::vector<int>& order) {
  QWidget* widget = dialog.Item(order.front());
  for (std::size_t i = 1; i < order.size(); ++i) {
    widget = widget->nextInFocusChain();
    while (widget->focusPolicy() == Qt::NoFocus) widget = widget->nextInFocusChain();
    EXPECT_EQ(widget, dialog.Item(order[i])) << "after control " << order[i - 1];
  }
}

}  // namespace vermatik
