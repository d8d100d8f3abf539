// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QModelIndex>
#include <QString>
#include <Qt>

#include "compare/HelpDiff.h"
#include "iolib/Help.h"

class CDiffTreeModel;
class CHelpDiffFrame;
class CTopicFormView;
class QModelIndex;
class QTextEdit;

namespace guitest {

// A help file from its readable description.
std::unique_ptr<IOLib::Help> HelpFrom(const std::string& description);

// A help file whose destructor counts into `destroyed`, read from a description.
std::unique_ptr<IOLib::Help> CountedHelpFrom(const std::string& description, int& destroyed);

// One tree item as "label image/selected kind", kind being "-" (a folder),
// "diff" (a changed topic's record) or "topic"; its children follow indented by
// two blanks per level, collapsed items' children included.
std::vector<std::string> DescribeTree(const CDiffTreeModel& model, const QModelIndex& index,
                                      int depth);
// The same from the root.
std::vector<std::string> DescribeTree(const CDiffTreeModel& model);

// The first item in tree order at or below `from` (default: the root) with
// this label; invalid when there is none.
QModelIndex FindLabel(const CDiffTreeModel& model, const QString& label,
                      const QModelIndex& from = QModelIndex());

// The item at a path of labels below the root; invalid when there is none.
QModelIndex IndexAtPath(const CDiffTreeModel& model, const std::vector<QString>& labels);

// The labels from below the root down to `index`, the inverse of IndexAtPath.
std::vector<QString> PathOf(const CDiffTreeModel& model, QModelIndex index);

// The selected characters of the topic view's title, else of its text; empty
// when nothing is selected or there is no view.
QString SelectedPlace(CTopicFormView* form);

// Presses `key` in the focused widget and says where the step landed in the
// window: the label of the tree's current item, then the selected place of
// the topic view shown after the step in brackets, if there is one.
std::string StepWith(const CHelpDiffFrame& frame, int key,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Every character of a field with the format it shows: 'c' plain, 'd' deleted
// (struck through in red), 'i' inserted (underlined in blue), '?' anything else;
// a line break shows as '/'.
std::string FormatsOf(const QTextEdit& edit);

// The field's text with line breaks as '\n'.
QString TextOf(const QTextEdit& edit);

// Processes the deletions that closing a window posted.
void FlushDeferredDeletes();

// Runs the event loop until `done` holds or `timeoutMs` passed; returns `done`.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 20000);

}  // namespace guitest
