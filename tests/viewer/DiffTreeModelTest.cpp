// SPDX-License-Identifier: GPL-3.0-or-later
// The model of the comparison tree, on its own and under Qt's model checker.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QAbstractItemModelTester>
#include <QSortFilterProxyModel>

#include "GuiTestSupport.h"
#include "compare/Matching.h"
#include "viewer/DiffTreeModel.h"
#include "viewer/StateImageList.h"
#include "viewer/StateImages.h"

namespace {

const char* const kOld =
    "folder Gone\n  folder Inner\n    topic deep\n  topic g1\n"
    "folder Kept\n  topic k\n"
    "folder Changed\n  topic c\n    | 1\n"
    "topic gone\ntopic same\ntopic changed\n  | x\n";
const char* const kNew =
    "folder Kept\n  topic k\n"
    "folder Changed\n  topic c\n    | 2\n"
    "folder Added\n  folder Sub\n  topic a1\n"
    "topic same\ntopic added\ntopic changed\n  | y\n";

struct Compared {
    Compared(const std::string& oldDesc, const std::string& newDesc)
        : oldHelp(guitest::HelpFrom(oldDesc)), newHelp(guitest::HelpFrom(newDesc)) {
        CompareHelp(oldHelp.get(), newHelp.get(), root);
    }
    std::unique_ptr<IOLib::Help> oldHelp;
    std::unique_ptr<IOLib::Help> newHelp;
    CFolderDiff root;
};

// Qt's checker walks the whole model and checks every rule of the interface
// (parents and rows agree, indexes stay valid, data of every role is sane).
TEST(DiffTreeModel, PassesQtsModelChecker) {
    Compared c(kOld, kNew);
    CDiffTreeModel model(c.root);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(guitest::DescribeTree(model).size(), 16u);  // every item, walked through the model
}

TEST(DiffTreeModel, PassesQtsModelCheckerBehindAFilter) {
    Compared c(kOld, kNew);
    CDiffTreeModel model(c.root);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.setRecursiveFilteringEnabled(true);
    proxy.setFilterRole(CDiffTreeModel::ItemStateRole);
    proxy.setFilterFixedString(QString::number(static_cast<int>(DiffState::Added)));
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The added items and the folders that lead to them.
    ASSERT_EQ(proxy.rowCount(), 1);
    const QModelIndex root = proxy.index(0, 0);
    ASSERT_EQ(proxy.rowCount(root), 2);
    EXPECT_EQ(proxy.data(proxy.index(0, 0, root)).toString(), "Added");
    EXPECT_EQ(proxy.data(proxy.index(1, 0, root)).toString(), "added");
    EXPECT_EQ(proxy.rowCount(proxy.index(0, 0, root)), 2);
}

TEST(DiffTreeModel, GivesEachItemItsStateKindAndPictures) {
    Compared c(kOld, kNew);
    CDiffTreeModel model(c.root);
    const struct {
        const char* label;
        DiffState state;
        DiffItemKind kind;
        int image;
        int selectedImage;
    } cases[] = {
        {"", DiffState::Changed, DiffItemKind::FolderRecord, IMAGE_CHANGED_FOLDER,
         IMAGE_CHANGED_FOLDER_SELECTED},
        {"Gone", DiffState::Removed, DiffItemKind::Folder, IMAGE_REMOVED_FOLDER,
         IMAGE_REMOVED_FOLDER_SELECTED},
        {"deep", DiffState::Removed, DiffItemKind::Topic, IMAGE_REMOVED_TOPIC, IMAGE_REMOVED_TOPIC},
        {"Kept", DiffState::Same, DiffItemKind::Folder, IMAGE_FOLDER, IMAGE_FOLDER_SELECTED},
        {"k", DiffState::Same, DiffItemKind::Topic, IMAGE_TOPIC, IMAGE_TOPIC},
        {"Sub", DiffState::Added, DiffItemKind::Folder, IMAGE_ADDED_FOLDER,
         IMAGE_ADDED_FOLDER_SELECTED},
        {"added", DiffState::Added, DiffItemKind::Topic, IMAGE_ADDED_TOPIC, IMAGE_ADDED_TOPIC},
        {"Changed", DiffState::Changed, DiffItemKind::FolderRecord, IMAGE_CHANGED_FOLDER,
         IMAGE_CHANGED_FOLDER_SELECTED},
        {"changed", DiffState::Changed, DiffItemKind::TopicRecord, IMAGE_CHANGED_TOPIC,
         IMAGE_CHANGED_TOPIC},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.label);
        const QModelIndex index = guitest::FindLabel(model, QString::fromUtf8(expected.label));
        ASSERT_TRUE(index.isValid());
        EXPECT_EQ(index.data(CDiffTreeModel::ItemStateRole).toInt(),
                  static_cast<int>(expected.state));
        EXPECT_EQ(index.data(CDiffTreeModel::ItemKindRole).toInt(),
                  static_cast<int>(expected.kind));
        EXPECT_EQ(model.GetItem(index).GetState(), expected.state);
        EXPECT_EQ(model.GetImage(index), expected.image);
        EXPECT_EQ(model.GetSelectedImage(index), expected.selectedImage);
        EXPECT_EQ(model.hasChildren(index), model.GetItem(index).GetChildCount() > 0);
    }
}

// The model holds one entry per item that the view has asked about: opening
// the tree with its root expanded makes the root's children only.
TEST(DiffTreeModel, MakesEntriesOnlyForChildrenAskedFor) {
    Compared c(kOld, kNew);
    CDiffTreeModel model(c.root);
    EXPECT_EQ(model.GetMadeCount(), 1u);
    const QModelIndex root = model.GetRootIndex();
    EXPECT_EQ(model.rowCount(root), 8);
    EXPECT_EQ(model.GetMadeCount(), 1u);  // counting needs no entries
    const QModelIndex gone = model.index(0, 0, root);
    EXPECT_EQ(model.GetMadeCount(), 9u);
    EXPECT_EQ(model.parent(model.index(1, 0, gone)), gone);
    EXPECT_EQ(model.GetMadeCount(), 11u);
    EXPECT_FALSE(model.index(8, 0, root).isValid());
    EXPECT_FALSE(model.index(0, 1, root).isValid());
    EXPECT_TRUE(model.GetItem(QModelIndex()).IsNull());
}

TEST(DiffTreeModel, IconsComeFromTheImageListWhenThereIsOne) {
    Compared c(kOld, kNew);
    CDiffTreeModel model(c.root);
    const QModelIndex root = model.GetRootIndex();
    EXPECT_FALSE(root.data(Qt::DecorationRole).isValid());
    CStateImageList images;
    ASSERT_TRUE(images.Load());
    model.SetImageList(&images);
    const QIcon icon = qvariant_cast<QIcon>(root.data(Qt::DecorationRole));
    const QSize size(kStateImageSize, kStateImageSize);
    EXPECT_EQ(icon.pixmap(size, QIcon::Normal).toImage(),
              images.GetImage(IMAGE_CHANGED_FOLDER).toImage());
    EXPECT_EQ(icon.pixmap(size, QIcon::Selected).toImage(),
              images.GetImage(IMAGE_CHANGED_FOLDER_SELECTED).toImage());
}

// Every byte of a name counts and shows: a zero byte as the symbol for null.
TEST(DiffTreeModel, LabelsShowAZeroByteVisibly) {
    Compared c("folder A\\x00x\ntopic k\\x00ey title\n", "folder A\\x00y\ntopic k\\x00ey title\n");
    CDiffTreeModel model(c.root);
    const QModelIndex root = model.GetRootIndex();
    ASSERT_EQ(model.rowCount(root), 3);
    EXPECT_EQ(model.index(0, 0, root).data().toString(), QString::fromUtf8("A\u2400x"));
    EXPECT_EQ(model.GetItem(model.index(0, 0, root)).GetState(), DiffState::Removed);
    EXPECT_EQ(model.index(1, 0, root).data().toString(), QString::fromUtf8("A\u2400y"));
    EXPECT_EQ(model.GetItem(model.index(1, 0, root)).GetState(), DiffState::Added);
    EXPECT_EQ(model.index(2, 0, root).data().toString(), QString::fromUtf8("k\u2400ey"));
}

}  // namespace
