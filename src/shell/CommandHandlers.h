#pragma once

// Registers, under the names of the dispatch table, every command handler the program has built.
void RegisterCommandHandlers();
