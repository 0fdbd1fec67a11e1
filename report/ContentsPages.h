#pragma once
// The contents pages of a report: one line per section title, indented by
// its depth, centred vertically when the whole list fits one page and
// continued on further pages otherwise. Titles only: no outline numbers and
// no page numbers.

#include "report/ContentsMeasurer.h"
#include "report/KavPageExport.h"
#include "report/ReportBuildData.h"

#include <string>

class CKavSection;

// The contents font: the face, the size in points and the style bits.
struct ContentsFont {
    std::wstring faceName;
    double size = 18;
    int style = 0;
};

// The font of text style 9 when the report uses its styles; "Arial", 18
// points, plain without one.
ContentsFont GetContentsFont(const ReportBuildData& data);

// Appends the contents pages of the tree under root. Page size in tenths
// of a millimetre (the layout's, by its mode); the measurer has no font yet.
void AddContentsPages(const ReportBuildData& data, CKavSection* root, KavPageList& pages, double pageWidth,
                      double pageHeight, IContentsMeasurer& measurer);

// The height of all entries of the subtree as a fraction of the page, one
// line each. The measurer holds the contents font; page size in its pixels.
double MeasureContentsHeight(const ReportBuildData& data, const CKavSection* section, IContentsMeasurer& measurer,
                             double pageWidth, double pageHeight);

// Adds the entries of the subtree to the last page of the list, starting
// new contents pages where an entry would reach 0.9 of the page.
// contentsHeight: MeasureContentsHeight of the whole tree.
void LayoutContentsEntries(const ReportBuildData& data, const CKavSection* section, KavPageList& pages,
                           IContentsMeasurer& measurer, int level, double pageWidth, double pageHeight,
                           double contentsHeight);
