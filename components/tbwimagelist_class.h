/*
 * An image list that adds nothing to TImageList but its own class.
 */
#pragma once
#include "platform/fmx/imagelist.h"

class TbwImageList : public TImageList {
    FMX_CLASS(TbwImageList)

public:
    using TImageList::TImageList;
};
