#pragma once

// The file layer under the archive's connections: the operating system's own, except that writes
// that continue one another are gathered into one. The engine writes a journal record as three
// writes (page number, page, checksum), one system call each, and a large transaction copies tens
// of thousands of pages there; at the commit it writes the pages back one by one, a third of them
// next to the previous one.
//
// Nothing changes in what reaches the disk or in its order: of the files of one database (its
// main file and its journal, whatever connection of the process opened them) only one holds
// gathered bytes at a time, and they are written before any other operation on any of them (a
// write elsewhere, read, size, truncation, sync, lock, close, deletion). A process killed at any
// moment leaves the files as an earlier moment of the same run would have; a sync finds
// everything written.
//
// A connection that sets PRAGMA mmap_size has its pages read through the system layer's memory
// map of the file (the engine never asks for one on an encrypted database, so the layer does).
namespace vel::scritture {

// The name of the layer to open connections with; registered on first use. Null if it could not be.
const char *NomeVfs();

// Writes that reached the system since the process started, for the tests: the journal's and all.
struct Contatori {
    long long scrittureGiornale = 0;   // system writes of a journal
    long long scrittureRichieste = 0;  // writes the engine asked of a journal
};
Contatori LeggiContatori();

} // namespace vel::scritture
