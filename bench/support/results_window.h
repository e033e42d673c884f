/*
 * Builds a form filled by a six-column grid, shows it and runs the pending events, so a benchmark
 * starts with a window already on screen.
 */
#pragma once
// A shown window with the results grid, as the main window has it.
#include <QApplication>

#include <memory>

#include "components/tbwstringgrid_class.h"
#include "platform/fmx/forms.h"

struct ResultsWindow {
    std::unique_ptr<TForm> form{TForm::CreateNew(nullptr)};
    // Owned by the form, so it is not deleted here. It must stay declared after form, which its
    // initializer uses.
    TbwStringGrid *grid = new TbwStringGrid(form.get());

    ResultsWindow()
    {
        static const char *const headers[] = {"File", "File size (KB)", "Creation time",
                                              "Last access", "Last modification", "Path file"};
        static const int widths[] = {120, 100, 140, 140, 140, 600};
        form->SetClientWidth(1000);
        form->SetClientHeight(600);
        grid->SetParent(form.get());
        grid->SetAlign(TAlignLayout::Client);
        grid->SetDefaultDrawing(false);
        grid->SetShowFileIcons(true);
        for (int column = 0; column < 6; ++column)
            grid->AddColumn(headers[column], widths[column]);
        grid->SetRowHeight(20);
        form->Show();
        QApplication::processEvents();
    }
};
