/*
 * Checks the pure helpers behind the property dialog's file pickers: how a picture path chooses a
 * filter index, how a path splits into a folder and a file name for an open-file request, and how
 * a pipe-separated filter text becomes the dialog's list of name filters. Each test passes plain
 * strings to one helper and compares the result, so no widget, settings key or dictionary is
 * involved.
 */
#include "saver/PropertyFormRules.h"

#include <gtest/gtest.h>

namespace
{

// One picture path, the filter index expected for it, and a name printed beside any failure.
struct FilterCase {
    const char* name;
    QString path;
    int index;
};

TEST(PropertyFormRules, PictureFilterIndexTakesTheFirstExtensionFoundAnywhere)
{
    // These rows show the search runs over the whole path, not just its ending, and tries bmp,
    // then jpg, then jpeg: "/d/x.jpg.jpeg" gives 2 because jpg is found first, and
    // "/d/a.bmp/b.jpg" gives 1 because of the folder name. A path matching none of the three,
    // including an empty one, falls back to index 1.
    const FilterCase cases[] = {
        {"bitmap", "/home/ana/sea.bmp", 1},
        {"jpg", "/home/ana/sea.jpg", 2},
        {"jpeg", "/home/ana/sea.jpeg", 3},
        {"capital JPEG, tested lower-cased", "/home/ana/SEA.JPEG", 3},
        {"capital BMP", "/home/ana/SEA.BMP", 1},
        {"bmp in a folder name wins over the file's jpg", "/d/a.bmp/b.jpg", 1},
        {"jpg before jpeg although jpeg ends the name", "/d/x.jpg.jpeg", 2},
        {"no extension of the three", "/home/ana/sea.png", 1},
        {"no extension at all", "/home/ana/sea", 1},
        {"empty text", "", 1},
        {"a .jpe is no .jpg", "/x.jpe", 1},
    };
    // The case name is streamed into the failure message so a failing row can be told apart from
    // the others.
    for (const FilterCase& c : cases)
        EXPECT_EQ(pictureFilterIndex(c.path), c.index) << c.name;
}

TEST(PropertyFormRules, BackgroundRequestSplitsThePathAndPicksTheFilter)
{
    // An upper-case JPEG still selects index 3, while the default extension stays bmp whatever the
    // picture is.
    const OpenFileRequest request = backgroundFileRequest("/srv/pictures/Beach.JPEG");
    EXPECT_EQ(request.directory, "/srv/pictures/");
    EXPECT_EQ(request.fileName, "Beach.JPEG");
    EXPECT_EQ(request.defaultExtension, "bmp");
    EXPECT_EQ(request.filter, "Bitmap files|*.bmp|JPG files|*.jpg|JPeg files|*.jpeg");
    EXPECT_EQ(request.filterIndex, 3);
}

TEST(PropertyFormRules, BackgroundRequestForAnEmptyEditStartsInTheDialogsOwnFolder)
{
    // An empty edit gives an empty folder and file name, so the dialog opens wherever it starts by
    // itself, with the first filter.
    const OpenFileRequest request = backgroundFileRequest("");
    EXPECT_TRUE(request.directory.isEmpty());
    EXPECT_TRUE(request.fileName.isEmpty());
    EXPECT_EQ(request.filterIndex, 1);
}

TEST(PropertyFormRules, DataFileRequestListsOnlyTheDictionaryNameWithoutExtensionSearch)
{
    // A name holding ".jpg" must not move the dictionary dialog's filter.
    const OpenFileRequest request = dataFileRequest("/var/lib/words.jpg/english.mdb");
    // The folder keeps its trailing slash, and the filter names the single dictionary file rather
    // than a wildcard pattern.
    EXPECT_EQ(request.directory, "/var/lib/words.jpg/");
    EXPECT_EQ(request.fileName, "english.mdb");
    EXPECT_EQ(request.defaultExtension, "mdb");
    EXPECT_EQ(request.filter, "Vocabulary database|english.mdb");
    EXPECT_EQ(request.filterIndex, 1);
}

TEST(PropertyFormRules, RelativeDictionaryNameHasNoFolderPart)
{
    // A name without a slash has no folder part, a lone leading slash is the whole folder, and a
    // path ending in a slash has no file name.
    EXPECT_TRUE(directoryPart("english.mdb").isEmpty());
    EXPECT_EQ(fileNamePart("english.mdb"), "english.mdb");
    EXPECT_EQ(directoryPart("/english.mdb"), "/");
    EXPECT_TRUE(fileNamePart("/data/").isEmpty());
}

TEST(PropertyFormRules, NameFiltersKeepTheNamesAndPatternsInOrder)
{
    // Each name|pattern pair becomes "name (pattern)", in the same order as in the filter text.
    EXPECT_EQ(nameFilters(PictureFilter),
              QStringList({"Bitmap files (*.bmp)", "JPG files (*.jpg)", "JPeg files (*.jpeg)"}));
    EXPECT_EQ(nameFilters(DatabaseFilter), QStringList({"Vocabulary database (english.mdb)"}));
    // Several patterns of one entry are separated by blanks in the dialog's own notation.
    EXPECT_EQ(nameFilters("Pictures|*.jpg;*.jpeg"), QStringList({"Pictures (*.jpg *.jpeg)"}));
    // A name without its pattern is left out rather than shown with an empty one.
    EXPECT_EQ(nameFilters("Pictures|*.jpg|Dangling"), QStringList({"Pictures (*.jpg)"}));
}

} // namespace
