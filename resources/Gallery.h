#pragma once
// Ids of the image gallery's resources (Gallery.rc): its two context menus
// and the caption of its empty-folder warning.

#define IDR_GALLERY_PICTURE_MENU     195
#define IDR_GALLERY_FOLDER_MENU      196
#define IDS_EMPTY_FOLDERS_CAPTION    245
