// Prints, as JSON, the fields of every card of the Anki package argv[2] read with anki-reader:
// [{deck, fields: {name: value}}, ...] in the order of the cards' ids.
import { readFileSync } from 'fs';
import { Blob } from 'buffer';
import { readAnkiPackage } from 'anki-reader';

const { collection } = await readAnkiPackage(new Blob([readFileSync(process.argv[2])]));
const cards = [];
for (const deck of Object.values(collection.getDecks())) {
    for (const [id, card] of Object.entries(deck.getCards()))
        cards.push({ id, deck: deck.getName(), fields: card.getFields() });
}
cards.sort((a, b) => (BigInt(a.id) < BigInt(b.id) ? -1 : 1));
process.stdout.write(JSON.stringify(cards.map(({ deck, fields }) => ({ deck, fields }))));
