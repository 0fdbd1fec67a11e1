/*
 * Works out a caption bar's height and the rectangles of its image, button and message from sizes
 * measured beforehand. Three cursors carry the state: x moves in from the left edge, g from the
 * right edge, and h marks where the centred run starts. Elements are first placed by alignment,
 * the centred ones are then shifted into place, and a last pass settles overlaps through Order and
 * Cut. The steps can't be swapped, as each reads what the one before left.
 */
#include "toolkit/controls/ZYSPCaptionLayout.h"

#include <algorithm>

namespace {

enum Element { ImageElement, ButtonElement, MessageElement };

// Left to right: the left-aligned elements in placing order, the centred
// ones in placing order, then the right-aligned ones, the first placed
// nearest the right edge.
int Order(Element element, int align)
{
    // Left gives 0 to 2, centre 3 to 5, right 6 to 8. On the right the count runs backwards: an
    // image gets 8 and a message 6.
    const int group = align == ZYSPAlignLeft ? 0 : align == ZYSPAlignCenter ? 1 : 2;
    const int within = align == ZYSPAlignRight ? 2 - static_cast<int>(element) : static_cast<int>(element);
    return group * 3 + within;
}

// Cuts rect where it overlaps other, keeping the part on its own side.
void Cut(CRect& rect, int rectOrder, const CRect& other, int otherOrder)
{
    if (rect.IsRectEmpty() || other.IsRectEmpty() || rect.right <= other.left || rect.left >= other.right)
        return;
    // A message at 50..150 with order 2 against a button at 120..180 with order 7 becomes 50..120.
    if (rectOrder < otherOrder)
        rect.right = std::min(rect.right, other.left);
    else
        rect.left = std::max(rect.left, other.right);
    if (rect.right <= rect.left)
        rect.SetRectEmpty();
}

void KeepWithin(CRect& rect, int left, int right)
{
    if (rect.IsRectEmpty())
        return;
    rect.left = std::max(static_cast<int>(rect.left), left);
    rect.right = std::min(static_cast<int>(rect.right), right);
    if (rect.right <= rect.left)
        rect.SetRectEmpty();
}

} // namespace

ZYSPCaptionLayout ZYSPLayOutCaption(const ZYSPCaptionLayoutInput& in)
{
    ZYSPCaptionLayout out;
    const CSize image = in.hasImage ? in.imageSize : CSize(0, 0);
    // Set before the empty-client return, so the height is there even when no rectangle is. Band
    // 4, margin 4, image 16 and text 13 give 4 + 8 + 16 + 2 = 30.
    out.barHeight = in.fixedHeight != -1
                        ? in.fixedHeight
                        : in.bandHeight + 2 * in.margin + std::max(static_cast<int>(image.cy), in.textHeight) + 2;

    const CRect& client = in.client;
    if (client.IsRectEmpty())
        return out;
    int x = client.left + in.margin;
    int g = client.right - in.margin;
    int h = client.left + client.Width() / 2;
    const int leftLimit = client.left + in.margin;
    const int rightLimit = client.right - in.margin;
    bool leftTaken = false;
    bool rightTaken = false;

    if (in.hasImage) {
        const int top = image.cy < client.Height() ? client.top + (client.Height() - image.cy) / 2
                                                   : client.top + in.margin;
        const int bottom = in.stretchImage ? client.bottom - in.margin : top + image.cy;
        out.image.SetRect(0, top, image.cx, bottom);
        if (in.imageAlign == ZYSPAlignLeft) {
            out.image.OffsetRect(x, 0);
            x = out.image.right + in.spacing;
            leftTaken = true;
        } else if (in.imageAlign == ZYSPAlignRight) {
            out.image.OffsetRect(g - image.cx, 0);
            g = out.image.left - in.spacing;
            rightTaken = true;
        } else {
            // Each centred element takes half its width off h. In a client of 0..200, an image 20
            // wide and a message 60 wide move h from 100 to 90 to 60; with spacing 4 they land at
            // 60..80 and 84..144.
            h -= image.cx / 2;
        }
    }

    bool stop = false;
    if (in.hasButton) {
        const int width = in.buttonTextWidth + 2 * in.spacing + (in.buttonArrow ? kZYSPCaptionArrowWidth : 0);
        if (in.buttonAlign == ZYSPAlignLeft) {
            // Without an image on its side the button sits flush with the client edge, ignoring
            // the margin.
            const int left = leftTaken ? x : static_cast<int>(client.left);
            out.button.SetRect(left, client.top, left + width, client.bottom);
            x = out.button.right + in.spacing;
        } else if (in.buttonAlign == ZYSPAlignRight) {
            const int right = rightTaken ? g : static_cast<int>(client.right);
            out.button.SetRect(right - width, client.top, right, client.bottom);
            g = out.button.left - in.spacing;
        } else if (in.buttonAlign == ZYSPAlignCenter) {
            out.button.SetRect(0, client.top, width, client.bottom);
            h -= width / 2;
        } else {
            // An alignment outside the three values ends the layout here, with the rectangles as
            // they stand.
            stop = true;
        }
    }

    if (!stop && in.hasMessage) {
        const CSize size = in.messageSize;
        const int top = client.top + (client.Height() - size.cy) / 2;
        if (in.messageAlign == ZYSPAlignLeft) {
            out.message.SetRect(x, top, x + size.cx, top + size.cy);
        } else if (in.messageAlign == ZYSPAlignRight) {
            out.message.SetRect(g - size.cx, top, g, top + size.cy);
        } else if (in.messageAlign == ZYSPAlignCenter) {
            out.message.SetRect(0, top, size.cx, top + size.cy);
            h -= size.cx / 2;
        } else {
            stop = true;
        }
    }
    if (stop)
        return out;

    // The centred elements side by side from h.
    if (in.hasImage && in.imageAlign == ZYSPAlignCenter) {
        out.image.OffsetRect(h - out.image.left, 0);
        h = out.image.right + in.spacing;
    }
    if (in.hasButton && in.buttonAlign == ZYSPAlignCenter) {
        out.button.OffsetRect(h - out.button.left, 0);
        h = out.button.right + in.spacing;
    }
    if (in.hasMessage && in.messageAlign == ZYSPAlignCenter) {
        out.message.OffsetRect(h - out.message.left, 0);
        h = out.message.right + in.spacing;
    }
    KeepWithin(out.message, leftLimit, rightLimit);

    if (in.hasImage) {
        if (in.stretchImage) {
            KeepWithin(out.image, leftLimit, rightLimit);
        } else {
            // Moved rather than shrunk, so the picture keeps its width.
            if (out.image.right > rightLimit)
                out.image.OffsetRect(rightLimit - out.image.right, 0);
            // Tested last, so an image wider than the room keeps its left edge at the limit and
            // runs over on the right.
            if (out.image.left < leftLimit)
                out.image.OffsetRect(leftLimit - out.image.left, 0);
        }
    }

    // Widened by the spacing, so that what is cut against the image also keeps the gap.
    CRect imageZone = out.image;
    if (!imageZone.IsRectEmpty())
        imageZone.InflateRect(in.spacing, 0);
    const int imageOrder = Order(ImageElement, in.imageAlign);
    const int buttonOrder = Order(ButtonElement, in.buttonAlign);
    const int messageOrder = Order(MessageElement, in.messageAlign);

    // Only this copy is trimmed, to the part of the button the message must avoid; out.button
    // keeps its full rectangle.
    CRect buttonZone = out.button;
    Cut(buttonZone, buttonOrder, imageZone, imageOrder);
    KeepWithin(buttonZone, leftLimit, rightLimit);
    Cut(out.message, messageOrder, imageZone, imageOrder);
    Cut(out.message, messageOrder, buttonZone, buttonOrder);
    return out;
}
