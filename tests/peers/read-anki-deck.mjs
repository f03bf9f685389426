// Prints, as JSON, what anki-reader finds in the Anki package argv[2]: the collection's list of
// tags, and for every card, in the order of the cards' ids, its deck, its fields and the tags of
// its note: {tags: [name, ...], cards: [{deck, fields: {name: value}, tags: [name, ...]}, ...]}.
// anki-reader has no call for a note's tags, so they come from the collection it opened.
import { readFileSync } from 'fs';
import { Blob } from 'buffer';
import { readAnkiPackage } from 'anki-reader';

const { collection } = await readAnkiPackage(new Blob([readFileSync(process.argv[2])]));
const database = collection.getRawCollection();
const noteTags = (id) => {
    const rows = database.exec('SELECT tags FROM notes WHERE id = ?', [id]);
    return rows.length === 0 ? [] : String(rows[0].values[0][0]).split(/\s+/).filter((tag) => tag);
};
const cards = [];
for (const deck of Object.values(collection.getDecks())) {
    for (const [id, card] of Object.entries(deck.getCards()))
        cards.push({ id, deck: deck.getName(), fields: card.getFields(), tags: noteTags(card.getNoteId()) });
}
cards.sort((a, b) => (BigInt(a.id) < BigInt(b.id) ? -1 : 1));
process.stdout.write(JSON.stringify({
    tags: Object.keys(collection.getTags()).sort(),
    cards: cards.map(({ deck, fields, tags }) => ({ deck, fields, tags })),
}));
